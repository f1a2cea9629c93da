// The student's page: join with the game code and a name, then answer each question with one of
// the large buttons (touch, mouse or keys 1-4 / A-D). The token of the join is kept in the tab, so
// a reload or a dropped connection comes back into the game with the score.
'use strict';

(() => {
  const $ = ClassPage.byId;
  let joined = JSON.parse(sessionStorage.getItem('tarnwick-class') || 'null');
  let question = null;
  let readAloud = false;

  const show = (section) => {
    $('join-form').hidden = section !== 'join';
    $('play').hidden = section !== 'play';
    $('result').hidden = section !== 'result';
  };

  const speak = (text) => {
    if (!readAloud || !('speechSynthesis' in window)) return;
    speechSynthesis.cancel();
    speechSynthesis.speak(new SpeechSynthesisUtterance(text));
  };

  const speakQuestion = () => {
    if (!question) return;
    speak([question.prompt, ...question.choices.map((c, i) => `${ClassPage.letter(i)}. ${c}`)].join('. '));
  };

  const choose = (index) => {
    if (!question || question.answered !== undefined) return;
    question.answered = index;
    connection.send({ kind: 'answer', question: question.number, choice: index });
    markChosen();
    ClassPage.status(`Answer ${ClassPage.letter(index)} sent...`);
  };

  const markChosen = () => {
    [...$('choices').children].forEach((button, i) => {
      button.disabled = question.answered !== undefined;
      button.setAttribute('aria-pressed', String(question.answered === i));
    });
  };

  let timer = null;
  const showQuestion = (message) => {
    question = message;
    show('play');
    ClassPage.setText('progress', `Question ${message.number} of ${message.of}`);
    ClassPage.setText('prompt', message.prompt);
    $('choices').replaceChildren(...message.choices.map((text, i) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = `${ClassPage.letter(i)}. ${text}`;
      button.addEventListener('click', () => choose(i));
      return button;
    }));
    markChosen();
    const ends = Date.now() + message.msLeft;
    clearInterval(timer);
    const tick = () => {
      const left = Math.max(0, Math.ceil((ends - Date.now()) / 1000));
      ClassPage.setText('time-left', `${left} s left`);
      if (left === 0) clearInterval(timer);
    };
    tick();
    timer = setInterval(tick, 250);
    if (message.answered === undefined) $('choices').firstChild.focus();
    speakQuestion();
  };

  const onMessage = (message) => {
    switch (message.kind) {
      case 'joined':
        joined = { code: message.code, token: message.token };
        sessionStorage.setItem('tarnwick-class', JSON.stringify(joined));
        ClassPage.setText('me', `${message.name}${message.team ? ` (${message.team})` : ''}: ${message.score} points`);
        if (!question) { show('result'); ClassPage.setText('verdict', 'You are in! Wait for the first question.'); }
        ClassPage.status('Joined.');
        break;
      case 'question': showQuestion(message); break;
      case 'answerTaken': ClassPage.status(`Answer ${ClassPage.letter(message.choice)} taken.`); break;
      case 'result': {
        clearInterval(timer);
        show('result');
        const verdict = !message.answered ? 'No answer in time.' : message.right ? `Right! +${message.points} points.` : 'Not right this time.';
        ClassPage.setText('verdict', `${verdict} You have ${message.score} points: place ${message.place}.`);
        ClassPage.fillList($('leaderboard'), message.leaderboard.map((s) => `${s.name}: ${s.score}`));
        ClassPage.setText('me', `${message.score} points`);
        speak($('verdict').textContent);
        question = null;
        break;
      }
      case 'gameOver':
        clearInterval(timer);
        show('result');
        ClassPage.setText('verdict', `The game is over. You are in place ${message.place} of ${message.players} with ${message.score} points.`);
        ClassPage.fillList($('leaderboard'), message.podium.map((s) => `${s.place}. ${s.name}: ${s.score}`));
        sessionStorage.removeItem('tarnwick-class');
        joined = null;
        break;
      case 'refused':
        if (message.about === 'rejoin') { sessionStorage.removeItem('tarnwick-class'); joined = null; show('join'); }
        if (message.about === 'answer' && question) { delete question.answered; markChosen(); }
        if (message.about === 'join' && message.teams) {  // a game in teams: choose one, join again
          const select = $('team');
          if (select.options.length !== message.teams.length) {
            select.replaceChildren(...message.teams.map((team) => new Option(team, team)));
          }
          $('team-choice').hidden = false;
          select.focus();
        }
        ClassPage.status(`Refused: ${message.reason}`);
        break;
      default: break;
    }
  };

  const connection = ClassPage.connect(onMessage, () => {
    if (joined) connection.send({ kind: 'rejoin', code: joined.code, token: joined.token });
  });

  const params = new URLSearchParams(location.search);
  if (params.get('code')) $('code').value = params.get('code');
  show(joined ? 'result' : 'join');
  $('join-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const message = { kind: 'join', code: $('code').value.trim(), name: $('name').value };
    if (!$('team-choice').hidden && $('team').value) message.team = $('team').value;
    connection.send(message);
  });
  document.addEventListener('keydown', (event) => {
    if (!question || $('play').hidden) return;
    const index = '1234'.indexOf(event.key) >= 0 ? '1234'.indexOf(event.key) : 'abcd'.indexOf(event.key.toLowerCase());
    if (index >= 0 && index < question.choices.length && event.key.length === 1) choose(index);
  });
  $('read-aloud').addEventListener('click', () => {
    readAloud = !readAloud;
    $('read-aloud').setAttribute('aria-pressed', String(readAloud));
    if (readAloud) speakQuestion(); else if ('speechSynthesis' in window) speechSynthesis.cancel();
  });
})();
