// The teacher's page, on the projector: makes a game, shows its code, the question, the time left
// and how many have answered, the leaderboard after each question, and the reports.
'use strict';

(() => {
  const $ = ClassPage.byId;
  const key = ClassPage.teacherKey();
  let watching = JSON.parse(sessionStorage.getItem('tarnwick-class-teacher') || 'null');
  let timer = null;
  let players = 0;

  for (let chapter = 1; chapter <= 6; ++chapter) {
    const label = document.createElement('label');
    const box = document.createElement('input');
    box.type = 'checkbox';
    box.value = String(chapter);
    label.append(box, ` Chapter ${chapter}`);
    $('chapters').append(label);
  }
  ClassPage.setText('address', `${location.protocol}//${location.host}/`);

  const loadGames = async () => {
    const response = await fetch(`/api/games?key=${key}`);
    if (!response.ok) { ClassPage.status('The reports need the teacher\'s link.'); return; }
    const games = await response.json();
    $('games').replaceChildren(...games.map((game) => {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = `/report?game=${game.id}#key=${key}`;
      link.textContent = `Game ${game.code} (${game.questionKind}), ${new Date(game.createdMs).toLocaleString()}${game.ended ? '' : ', in play'}`;
      item.append(link);
      return item;
    }));
  };
  $('missed-link').href = `/report#key=${key}`;

  const onMessage = (message) => {
    switch (message.kind) {
      case 'teacher':
        if (watching) connection.send({ kind: 'watch', code: watching.code });
        loadGames();
        break;
      case 'watching':
        watching = { code: message.code, game: message.game };
        sessionStorage.setItem('tarnwick-class-teacher', JSON.stringify(watching));
        $('create-form').hidden = true;
        $('projector').hidden = false;
        ClassPage.setText('game-code', message.code);
        break;
      case 'players': {
        players = message.players.filter((p) => p.connected).length;
        $('t-players').replaceChildren(...message.players.map((p) => {
          const item = document.createElement('li');
          item.textContent = p.team ? `${p.name} (${p.team})` : p.name;
          if (!p.connected) item.className = 'away';
          return item;
        }));
        ClassPage.setText('counts', `${players} player${players === 1 ? '' : 's'}`);
        break;
      }
      case 'question': {
        ClassPage.setText('t-prompt', `${message.number}/${message.of}. ${message.prompt}`);
        ClassPage.fillList($('t-choices'), message.choices);
        $('t-board').replaceChildren();
        ClassPage.setText('counts', `${message.answeredCount} of ${message.players} answered`);
        const ends = Date.now() + message.msLeft;
        clearInterval(timer);
        const tick = () => {
          const left = Math.max(0, Math.ceil((ends - Date.now()) / 1000));
          ClassPage.setText('t-time', String(left));
          if (left === 0) clearInterval(timer);
        };
        tick();
        timer = setInterval(tick, 250);
        $('next').textContent = 'Next question';
        $('next').disabled = true;
        break;
      }
      case 'answered': ClassPage.setText('counts', `${message.count} of ${message.players} answered`); break;
      case 'questionEnd': {
        clearInterval(timer);
        ClassPage.setText('t-time', '');
        const items = [...$('t-choices').children];
        items.forEach((item, i) => {
          item.textContent = `${item.textContent.replace(/ \(\d+\)( \u2714)?$/, '')} (${message.choiceCounts[i]})${i === message.rightChoice ? ' \u2714' : ''}`;
        });
        ClassPage.fillList($('t-board'), message.leaderboard.map((s) => `${s.place}. ${s.name}: ${s.score}`));
        $('next').textContent = message.last ? 'Show the winners' : 'Next question';
        $('next').disabled = false;
        break;
      }
      case 'gameOver':
        clearInterval(timer);
        ClassPage.setText('t-prompt', 'The winners');
        $('t-choices').replaceChildren();
        ClassPage.fillList($('t-board'), message.podium.map((s) => `${s.place}. ${s.name}: ${s.score}`));
        $('next').hidden = true;
        $('close').hidden = true;
        $('end').hidden = true;
        sessionStorage.removeItem('tarnwick-class-teacher');
        watching = null;
        ClassPage.status(`Game over: report of game ${message.game} below.`);
        loadGames();
        break;
      case 'refused':
        if (message.about === 'watch') { sessionStorage.removeItem('tarnwick-class-teacher'); watching = null; }
        ClassPage.status(`Refused: ${message.reason}`);
        break;
      default: break;
    }
  };

  const connection = ClassPage.connect(onMessage, () => connection.send({ kind: 'teacher', secret: key }));

  $('create-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const chapters = [...$('chapters').querySelectorAll('input:checked')].map((box) => Number(box.value));
    const teams = $('teams').value.split(',').map((t) => t.trim()).filter((t) => t);
    const message = {
      kind: 'create',
      questionKind: document.querySelector('input[name=questionKind]:checked').value,
      questions: Number($('questions').value),
      seconds: Number($('seconds').value),
      chapters,
    };
    if (teams.length) message.teams = teams;
    connection.send(message);
  });
  $('next').addEventListener('click', () => connection.send({ kind: 'next' }));
  $('close').addEventListener('click', () => connection.send({ kind: 'close' }));
  $('end').addEventListener('click', () => connection.send({ kind: 'end' }));
})();
