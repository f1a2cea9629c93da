// Writes tests/games/record/fsrs_vectors.txt: review histories scheduled by the reference
// implementation of FSRS-6 (the npm package ts-fsrs), against which the program's own scheduler
// is tested. Run it again only to make new vectors:
//
//   cd tools/fsrs_vectors && npm install && node write_vectors.mjs > ../../tests/games/record/fsrs_vectors.txt
//
// Each history is a run of reviews of one item: how many days passed since the review before
// (0 for a review the same day), the grade given (1 again, 2 hard, 3 good, 4 easy), and what the
// reference makes of it: the retrievability the item had at that moment (1 for its first
// review), its stability and difficulty after, and the interval in days to the next review at a
// target retention of 0.9.
import { FSRS, FSRSVersion, default_w, generatorParameters } from 'ts-fsrs';

if (!FSRSVersion.includes('FSRS-6')) throw new Error(`not FSRS-6: ${FSRSVersion}`);
if (default_w.length !== 21) throw new Error('FSRS-6 has 21 parameters');

const scheduler = new FSRS(generatorParameters({ request_retention: 0.9, enable_fuzz: false }));

// A small seeded generator, so the vectors are the same on every run.
let seed = 20270103;
const next = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};
const pick = (weighted) => {
  let x = next() * weighted.reduce((sum, [, weight]) => sum + weight, 0);
  for (const [value, weight] of weighted) if ((x -= weight) < 0) return value;
  return weighted[weighted.length - 1][0];
};

const line = (fields) => fields.join(' ');
console.log(`# ${FSRSVersion}; default parameters: ${default_w.join(' ')}`);
console.log('# history step elapsed_days grade | retrievability stability difficulty interval_days');

const histories = 12;
const steps = 24;
for (let h = 1; h <= histories; ++h) {
  let state = null;
  let interval = 0;
  for (let step = 1; step <= steps; ++step) {
    // On time mostly; some early, some late, some the same day, some after a long gap.
    const elapsed = step === 1 ? 0 : pick([
      [interval, 5],
      [Math.max(0, Math.round(interval * 0.5)), 1],
      [Math.round(interval * 2.5) + 1, 1],
      [0, 1],
      [180 + Math.floor(next() * 900), 1],
    ]);
    const grade = pick([[3, 6], [1, 2], [2, 2], [4, 1]]);
    const r = state === null ? 1 : scheduler.forgetting_curve(elapsed, state.stability);
    state = scheduler.next_state(state, elapsed, grade);
    interval = scheduler.next_interval(state.stability, elapsed);
    console.log(line([h, step, elapsed, grade, '|', r, state.stability, state.difficulty, interval]));
  }
}
