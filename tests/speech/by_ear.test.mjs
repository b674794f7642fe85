// EASY and MEDIUM won by a player who only listens: the blind player of
// solver.mjs plays through the script driver, hearing the game's phrases from its
// `said` lines and never looking at the screen.  The driver runs a script from the
// start each time, with every key so far (the game is the same every time: fixed
// mines, a virtual clock), and the player hears what the last keys made it say.
//
//   node --test tests/speech/   (SAPPERON_HEADLESS names the driver)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { BlindPlayer } from './solver.mjs';
import { EASY_MINES, MEDIUM_MINES } from './boards.mjs';

const driver = process.env.SAPPERON_HEADLESS && resolve(process.env.SAPPERON_HEADLESS);

// A game on the script driver: the script so far, run again for every send.
// `top`: the set-up lines before the program starts.
function headlessGame(t, top = []) {
  const directory = mkdtempSync(join(tmpdir(), 'sapperon-by-ear-'));
  t.after(() => rmSync(directory, { recursive: true, force: true }));
  const lines = [...top, 'wait 3'];
  let runs = 0;
  return {
    runs: () => runs,
    // A set-up line (the next game's mines) at this point of the script.
    setUp: (line) => lines.push(line),
    send: async (keys) => {
      lines.push(...keys.map((key) => 'key ' + key), 'said');
      writeFileSync(join(directory, 'play.script'), lines.join('\n') + '\n');
      for (const file of ['SAPPERON.HIG', 'MODERN.HIG']) rmSync(join(directory, file), { force: true });
      const output = execFileSync(driver, ['play.script'], { cwd: directory, encoding: 'utf8' });
      runs++;
      const said = output.split('\n');
      const last = said[said.length - 2];  // the output ends with a line break
      return last === '' ? [] : last.split(' / ');
    },
  };
}

const levels = [
  { name: 'EASY', width: 9, height: 9, mines: EASY_MINES, choose: [] },
  { name: 'MEDIUM', width: 16, height: 16, mines: MEDIUM_MINES, choose: ['Down', 'Enter', 'Right', 'Esc'] },
];

for (const level of levels) {
  test(`${level.name} is won by ear`, { skip: !driver && 'SAPPERON_HEADLESS is not set' }, async (t) => {
    const game = headlessGame(t);
    // The menu and the options, by ear too.
    assert.deepEqual((await game.send([])).slice(-1), ['MAIN MENU, START GAME, 1 of 4']);
    if (level.choose.length > 0) {
      const said = await game.send(level.choose);
      assert.ok(said.includes('LEVEL MEDIUM, WIDTH 16, HEIGHT 16, MINES 40'), said.join(' / '));
      assert.equal(said[said.length - 1], 'MAIN MENU, START GAME, 1 of 4');
    }
    game.setUp('mines ' + level.mines.join(' '));
    const opening = await game.send(['Enter']);
    assert.deepEqual(opening, [`new game, LEVEL ${level.name}, ${level.width} columns, ${level.height} rows, ` +
                               `${level.mines.length} mines`, 'row 1, column 1, covered']);

    const player = new BlindPlayer(game.send, level);
    assert.equal(await player.play(), 'won', player.heard.slice(-5).join(' / '));
    assert.equal(player.seconds, 0);  // the virtual clock stands still while keys come
    // The board as heard: every mine flagged or still covered, every other square open.
    for (let r = 1; r <= level.height; r++)
      for (let c = 1; c <= level.width; c++) {
        const mined = level.mines.includes((r - 1) * level.width + c);
        const heard = player.board[r][c];
        assert.ok(mined ? heard === 'F' || heard === '?' : typeof heard === 'number', `row ${r}, column ${c}`);
      }

    // The new highscore, by ear: the prompt, the name typed, the tables read out.
    const after = await game.send(['Space']);
    assert.deepEqual(after, ['YOU HAVE REACHED A NEW HIGHSCORE!!!', 'PLEASE ENTER YOUR NAME:']);
    const named = await game.send(['E', 'a', 'r', 'Enter']);
    assert.deepEqual(named.slice(0, 4), ['E', 'a', 'r', 'name Ear']);
    assert.ok(named.includes(`HIGHSCORES LEVEL ${level.name}, 1 entry`), named.join(' / '));
    assert.ok(named.some((phrase) => /^1\. 0 seconds, Ear, 5 March 2031, 12:00:\d\d$/.test(phrase)),
              named.join(' / '));
    t.diagnostic(`${level.name}: ${player.keys} keys, ${game.runs()} runs of the driver`);
  });
}

// Modern boards, dealt at the first Enter in the middle of the board from the
// game's own random numbers: each program started at another moment of the day
// deals another board, and none of them needs a guess.  SAPPERON_BY_EAR_MODERN_BOARDS
// ("5,2") plays fewer boards of each level.
const [easyBoards, mediumBoards] = (process.env.SAPPERON_BY_EAR_MODERN_BOARDS || '50,20').split(',').map(Number);
const modernLevels = [
  { name: 'EASY', width: 9, height: 9, mines: 10, first: [5, 5], games: easyBoards, choose: [] },
  { name: 'MEDIUM', width: 16, height: 16, mines: 40, first: [8, 8], games: mediumBoards, choose: levels[1].choose },
];

for (const level of modernLevels) {
  test(`${level.games} modern ${level.name} boards are won by ear from the middle`,
       { skip: !driver && 'SAPPERON_HEADLESS is not set' }, async (t) => {
    let keys = 0;
    for (let n = 0; n < level.games; n++) {
      const moment = 7 * 3600 + n * 617;  // seconds into the day the program starts
      const clock = [Math.floor(moment / 3600), Math.floor(moment / 60) % 60, moment % 60]
        .map((v) => String(v).padStart(2, '0')).join(':');
      const game = headlessGame(t, ['rules modern', `clock 2031-03-05 ${clock}`]);
      await game.send(level.choose);  // past the title screen, and the level chosen
      const opening = await game.send(['Enter']);
      assert.equal(opening[0], 'modern rules');
      const player = new BlindPlayer(game.send, level);
      const result = await player.play();
      assert.equal(result, 'won', `board ${n}: ` + player.heard.slice(-5).join(' / '));
      assert.ok(!player.heard.includes('this board may need a guess'), `board ${n}`);
      keys += player.keys;
    }
    t.diagnostic(`${level.name}: ${level.games} boards, ${keys} keys`);
  });
}
