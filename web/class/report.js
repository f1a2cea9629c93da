// The printable report of one game (?game=ID), and across the class's games the questions missed
// most, with the chapter and page to go back to.
'use strict';

(async () => {
  const $ = ClassPage.byId;
  const key = ClassPage.teacherKey();
  const game = new URLSearchParams(location.search).get('game');
  const rows = (body, lines) => {
    $(body).replaceChildren(...lines.map((cells) => {
      const row = document.createElement('tr');
      ClassPage.fillList(row, cells.map((c) => String(c)), 'td');
      return row;
    }));
  };
  $('print').addEventListener('click', () => window.print());
  $('missed-csv').href = `/api/missed.csv?key=${key}`;
  if (game) {
    $('questions-csv').href = `/api/report.csv?game=${game}&part=questions&key=${key}`;
    $('students-csv').href = `/api/report.csv?game=${game}&part=students&key=${key}`;
    const response = await fetch(`/api/report?game=${encodeURIComponent(game)}&key=${key}`);
    if (!response.ok) { ClassPage.status(await response.text()); return; }
    const report = await response.json();
    ClassPage.setText('title', `Report of game ${report.game.code} (${new Date(report.game.createdMs).toLocaleString()})`);
    rows('question-rows', report.questions.map((q) => [q.number, q.prompt, q.rightAnswer, q.answered, q.right,
      q.mostChosenWrong ? `${q.mostChosenWrong} (${q.mostChosenWrongCount})` : '']));
    rows('student-rows', report.students.map((s) => [s.name, s.team, s.answered, s.right, (s.timeMs / 1000).toFixed(1), s.score]));
  } else {
    $('per-question').hidden = true;
    $('per-student').hidden = true;
    $('questions-csv').hidden = true;
    $('students-csv').hidden = true;
    ClassPage.setText('title', 'The questions the class misses most');
  }
  const missed = await fetch(`/api/missed?key=${key}`);
  if (missed.ok) {
    rows('missed-rows', (await missed.json()).map((m) => [m.prompt, m.rightAnswer, m.chapter || '', m.page || '', m.answered, m.missed]));
  }
  ClassPage.status('Report loaded.');
})();
