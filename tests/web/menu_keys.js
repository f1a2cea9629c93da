// The keys that choose an item of the QUIZZES AND GAMES MENU by its label, read from the list of
// the games (src/games/game_list.h), so that a browser test reaches the same item whatever rows the
// list gains or loses; the browser's twin of tests/support/menu_keys.h.
'use strict';

const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..', '..');
const gameList = path.join(root, 'src', 'games', 'game_list.h');

// The record of the game `name`: its folder's <name>_record.cpp (the printed quiz's is in
// src/printing/).
function recordFile(name) {
  const inFolder = path.join(root, 'src', 'games', name, `${name}_record.cpp`);
  return fs.existsSync(inFolder) ? inFolder : path.join(root, 'src', 'printing', `${name}_record.cpp`);
}

// The menu's labels in order: for each GAME(name) row of the list, the `.label` of its record.
function gamesMenuLabels() {
  const text = fs.readFileSync(gameList, 'utf8');
  const names = [...text.matchAll(/^\s*GAME\((\w+)\)/gm)].map((m) => m[1]);
  if (names.length === 0) throw new Error(`${gameList}: no GAME rows`);
  return names.map((name) => {
    const record = fs.readFileSync(recordFile(name), 'utf8');
    const label = record.match(/\.label = "((?:[^"\\]|\\.)*)"/);
    if (!label) throw new Error(`${recordFile(name)}: no .label`);
    return label[1];
  });
}

// The Downs from the top item (where the bar starts) to `label`, then Enter.
function menuKeysFor(label) {
  const place = gamesMenuLabels().indexOf(label);
  if (place < 0) throw new Error(`the games menu has no item ${label}`);
  return '{Down}'.repeat(place) + '{Enter}';
}

// From the title sequence to `label`: past the title, QUIZZES AND GAMES, then the item.
function keysToGame(label) {
  return '{Esc}{Down}{Enter}' + menuKeysFor(label);
}

module.exports = { gamesMenuLabels, menuKeysFor, keysToGame };
