// The class pages in headless chromium against the real tarnwick-class: the teacher's page makes a
// game of five questions, three students join on 360 x 640 phone pages and play it, one reloading
// its page in the middle of a question (and coming back with its score), one answering by keys;
// then the report is read and must hold exactly the answers given.
//   node tests/web/class_play.js --server build/tarnwick-class [--out DIR]
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { Browser } = require('./browser.js');

const args = process.argv.slice(2);
const option = (name) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : null; };
const serverProgram = option('--server');
const outDir = option('--out');

function startServer(home) {
  return new Promise((resolve, reject) => {
    const child = childProcess.spawn(serverProgram, ['--port', '0', '--bind', '127.0.0.1', '--home', home,
      '--server-name', 'chromium-test'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let output = '';
    const onData = (chunk) => {
      output += chunk;
      const port = /Listening on port (\d+)/.exec(output);
      const key = /#key=([0-9a-f]{32})/.exec(output);
      if (port && key) resolve({ child, port: Number(port[1]), key: key[1] });
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => reject(new Error(`tarnwick-class exited (${code}): ${output}`)));
  });
}

function getJson(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => (response.statusCode === 200 ? resolve(JSON.parse(body)) : reject(new Error(body))));
    }).on('error', reject);
  });
}

async function main() {
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnwick-class-play-'));
  const server = await startServer(home);
  const base = `http://127.0.0.1:${server.port}`;
  const browser = await Browser.launch();
  const failures = [];
  const check = (ok, what) => { if (!ok) failures.push(what); };
  const t0 = Date.now();
  const mark = (what) => { if (process.env.CLASS_PLAY_TRACE) console.log(`${Date.now() - t0} ms: ${what}`); };
  try {
    const teacher = await browser.newPage();
    await teacher.goto(`${base}/teacher#key=${server.key}`);
    await teacher.waitFor('document.getElementById("status").textContent === "" && !!document.getElementById("create-form")');
    await teacher.evaluate(`(() => {
      document.getElementById('questions').value = '5';
      document.getElementById('seconds').value = '30';
      document.getElementById('create-form').requestSubmit();
    })()`);
    await teacher.waitFor('/^\\d{6}$/.test(document.getElementById("game-code").textContent)', 10000, 'the game code');
    const code = await teacher.evaluate('document.getElementById("game-code").textContent');
    mark('game made');

    const names = ['Ann', 'Bea', '<b>Cal</b>'];
    const students = [];
    for (const name of names) {
      const page = await browser.newPage();
      await page.send('Emulation.setDeviceMetricsOverride', { width: 360, height: 640, deviceScaleFactor: 1, mobile: true });
      await page.goto(`${base}/?code=${code}`);
      await page.evaluate(`(() => {
        document.getElementById('name').value = ${JSON.stringify(name)};
        document.getElementById('join-form').requestSubmit();
      })()`);
      await page.waitFor('document.getElementById("status").textContent === "Joined."', 10000, `${name} joined`);
      students.push(page);
      mark(`${name} joined`);
    }
    await teacher.waitFor('document.getElementById("t-players").children.length === 3', 10000, 'three players listed');
    // A name is shown as text: the markup in it is not made into elements.
    check(await teacher.evaluate('document.querySelector("#t-players b") === null && document.getElementById("t-players").textContent.includes("<b>Cal</b>")'),
      'the name with markup is shown as text');

    const given = [];
    for (let number = 1; number <= 5; ++number) {
      await teacher.evaluate('document.getElementById("next").click()');
      for (const page of students)
        await page.waitFor(`document.getElementById("progress").textContent === "Question ${number} of 5" && !document.getElementById("play").hidden`, 10000, `question ${number}`);
      if (number === 1) {
        // Reading aloud says the question and its lettered choices with the page's voice.
        const spoken = await students[2].evaluate(`(() => {
          const said = [];
          speechSynthesis.speak = (utterance) => said.push(utterance.text);
          document.getElementById('read-aloud').click();
          return said.join(' | ');
        })()`);
        const prompt = await students[2].evaluate('document.getElementById("prompt").textContent');
        check(spoken.includes(prompt) && /A\. .*B\. .*C\. .*D\. /.test(spoken), `read aloud: ${spoken}`);
        const sizes = await students[0].evaluate('[...document.querySelectorAll("#choices button")].map((b) => { const r = b.getBoundingClientRect(); return [r.width, r.height, r.right]; })');
        check(sizes.length === 4 && sizes.every(([w, h, right]) => h >= 44 && w >= 44 && right <= 360), `choice buttons fit a 360 px phone: ${JSON.stringify(sizes)}`);
        if (outDir) {
          fs.mkdirSync(outDir, { recursive: true });
          const shot = await students[0].send('Page.captureScreenshot', { format: 'png' });
          fs.writeFileSync(path.join(outDir, 'class-student-question.png'), Buffer.from(shot.data, 'base64'));
        }
      }
      if (number === 3) {  // Bea's tab is reloaded mid-question: she comes back into it
        await students[1].reload();
        await students[1].waitFor('document.getElementById("progress").textContent === "Question 3 of 5" && !document.getElementById("play").hidden', 10000, 'Bea back in question 3');
      }
      for (let s = 0; s < students.length; ++s) {
        const choice = (number + s) % 4;
        if (s === 0) {
          await students[s].pressKey({ key: String(choice + 1) });  // by keyboard
        } else {
          await students[s].evaluate(`document.querySelectorAll('#choices button')[${choice}].click()`);
        }
        await students[s].waitFor(`document.getElementById("status").textContent.startsWith("Answer ${'ABCD'[choice]} taken")`, 10000, `answer taken (${names[s]}, ${number})`);
        given.push({ question: number, student: names[s], choice });
      }
      for (const page of students)
        await page.waitFor('!document.getElementById("result").hidden && /place \\d+/.test(document.getElementById("verdict").textContent)', 10000, `result of ${number}`);
      await teacher.waitFor('!document.getElementById("next").disabled', 10000, `question ${number} ended on the projector`);
      mark(`question ${number} done`);
    }
    await teacher.evaluate('document.getElementById("next").click()');
    await teacher.waitFor('document.getElementById("t-prompt").textContent === "The winners"', 10000, 'the winners');
    for (const page of students)
      await page.waitFor('document.getElementById("verdict").textContent.startsWith("The game is over")', 10000, 'game over');
    const bea = await students[1].evaluate('document.getElementById("verdict").textContent');
    check(/place \d of 3/.test(bea), `Bea's own place at the end: ${bea}`);

    // The reports match the answers given.
    const games = await getJson(`${base}/api/games?key=${server.key}`);
    const report = await getJson(`${base}/api/report?game=${games[0].id}&key=${server.key}`);
    const key = (a) => `${a.question}/${a.student}/${a.choice}`;
    const expected = given.map(key).sort();
    const stored = report.answers.map(key).sort();
    check(JSON.stringify(expected) === JSON.stringify(stored), `the report holds the answers given:\n${expected}\n${stored}`);
    const scores = Object.fromEntries(report.students.map((s) => [s.name, s.answered]));
    check(names.every((n) => scores[n] === 5), `every student answered five: ${JSON.stringify(scores)}`);

    await teacher.goto(`${base}/report?game=${games[0].id}#key=${server.key}`);
    await teacher.waitFor('document.getElementById("status").textContent === "Report loaded."', 10000, 'the report page');
    check(await teacher.evaluate('document.querySelectorAll("#question-rows tr").length === 5 && document.querySelectorAll("#student-rows tr").length === 3'),
      'the report page lists five questions and three students');
    if (outDir) {
      const shot = await teacher.send('Page.captureScreenshot', { format: 'png' });
      fs.writeFileSync(path.join(outDir, 'class-report.png'), Buffer.from(shot.data, 'base64'));
    }
  } catch (error) {
    failures.push(error.message);
  } finally {
    mark('closing');
    await browser.close();
    mark('closed');
    server.child.kill('SIGTERM');
    fs.rmSync(home, { recursive: true, force: true });
  }
  for (const failure of failures) console.log(`FAILED: ${failure}`);
  console.log(`class play: ${failures.length === 0 ? 1 : 0} passed, ${failures.length === 0 ? 0 : 1} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main();
