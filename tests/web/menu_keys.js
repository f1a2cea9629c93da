// The keys that choose an item of the QUIZZES AND GAMES MENU by its label, read from the list of
// the games (src/games/game_list.h), so that a browser test reaches the same item whatever rows the
// list gains or loses; the browser's twin of tests/support/menu_keys.h.
'use strict';

const fs = require('fs');
const path = require('path');

const gameList = path.join(__dirname, '..', '..', 'src', 'games', 'game_list.h');

// The menu's labels in order: the second field of each GAME(...) row.
function gamesMenuLabels() {
  const text = fs.readFileSync(gameList, 'utf8');
  const labels = [...text.matchAll(/^\s*GAME\(\s*\w+\s*,\s*"((?:[^"\\]|\\.)*)"/gm)].map((m) => m[1]);
  if (labels.length === 0) throw new Error(`${gameList}: no GAME rows`);
  return labels;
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
