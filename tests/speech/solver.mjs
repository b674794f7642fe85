// A player who cannot see the screen: it knows the board only from what the game
// says, keeps its own picture of it, and plays with the arrow keys, Space and
// Enter (and R).  It hears the square under the cursor after every move ("row 3, column 5,
// covered"), what an Enter opened ("2", "empty, opened 14 squares") and what a
// flag did ("flag, MINES LEFT 9"); after a flood it presses R, which reads the
// numbers on the border of what opened ("border, row 2: 1 at column 3, ..."), and
// from them knows the whole area: every square next to an empty one opened, and
// those without a number are empty too.  It flags what must be a mine and opens what must be safe, from each
// number alone and from pairs of numbers whose squares overlap, and where those
// stop from every way the mines can lie along the border of what is open, with
// the count of mines left; it never guesses (the tests fix the mines so that no
// guess is needed, or play modern boards, which need none).
//
// The game is reached through `send(keys)`, which presses the keys (named Up,
// Down, Left, Right, Enter, Space) and resolves to the phrases the game said
// meanwhile, in order.

const SQUARE = /^row (\d+), column (\d+), (.+)$/;
const OPENED = /^(empty|[1-8])(?:, opened (\d+) squares)?$/;
const FLAGGED = /^flag, MINES LEFT -?\d+$/;
const WON = /^all mines found in (\d+) seconds?$/;
const BORDER = /^border, (?:no numbers|(row .*))$/;

export class BlindPlayer {
  // `mines`: the count of mines, or their cells; `first`: the square of the first
  // Enter, [row, column] (the top left by default).
  constructor(send, { width, height, mines, first = [1, 1] }) {
    this.send = send;
    this.width = width;
    this.height = height;
    this.mineCount = typeof mines === 'number' ? mines : mines.length;
    this.first = first;
    // '?' covered and unknown, 'F' flagged, 0 to 8 open.
    this.board = Array.from({ length: height + 1 }, () => Array(width + 1).fill('?'));
    this.row = 1;
    this.column = 1;
    this.heard = [];
    this.result = null;  // 'won' or 'lost'
    this.seconds = null;
    this.keys = 0;
  }

  // What the game said, one phrase after another.
  listen(phrases) {
    for (const phrase of phrases) {
      this.heard.push(phrase);
      let match;
      if ((match = SQUARE.exec(phrase))) {
        this.row = Number(match[1]);
        this.column = Number(match[2]);
        this.learn(match[3]);
      } else if ((match = OPENED.exec(phrase))) {
        this.learn(match[1]);
      } else if (FLAGGED.test(phrase)) {
        this.learn('flag');
      } else if (phrase.startsWith('mine!')) {
        this.result = 'lost';
      } else if ((match = BORDER.exec(phrase))) {
        this.learnArea(match[1] || '');
      } else if ((match = WON.exec(phrase))) {
        this.result = 'won';
        this.seconds = Number(match[1]);
      }
    }
  }

  // The area a flood opened from the cursor, from the numbers on its border.
  learnArea(rows) {
    const numbers = new Map();
    for (const row of rows ? rows.split('; ') : []) {
      const [, r, squares] = /^row (\d+): (.*)$/.exec(row);
      for (const square of squares.split(', ')) {
        const [, value, c] = /^(\d) at column (\d+)$/.exec(square);
        numbers.set(Number(r) * 100 + Number(c), Number(value));
      }
    }
    const waiting = [[this.row, this.column]];
    this.board[this.row][this.column] = 0;
    while (waiting.length > 0) {
      const [r, c] = waiting.pop();
      for (const [nr, nc] of this.neighbours(r, c)) {
        if (this.board[nr][nc] !== '?') continue;
        const number = numbers.get(nr * 100 + nc);
        this.board[nr][nc] = number === undefined ? 0 : number;
        if (number === undefined) waiting.push([nr, nc]);
      }
    }
  }

  learn(state) {
    const value = state === 'empty' ? 0 : /^[1-8]$/.test(state) ? Number(state) : state === 'flag' ? 'F' : '?';
    this.board[this.row][this.column] = value;
  }

  async press(keys) {
    this.keys += keys.length;
    this.listen(await this.send(keys));
  }

  // The keys from the cursor to (row, column): up or down first, then across.
  path(row, column) {
    const keys = [];
    for (let r = this.row; r < row; r++) keys.push('Down');
    for (let r = this.row; r > row; r--) keys.push('Up');
    for (let c = this.column; c < column; c++) keys.push('Right');
    for (let c = this.column; c > column; c--) keys.push('Left');
    return keys;
  }

  neighbours(row, column) {
    const cells = [];
    for (let r = row - 1; r <= row + 1; r++)
      for (let c = column - 1; c <= column + 1; c++)
        if ((r !== row || c !== column) && r >= 1 && r <= this.height && c >= 1 && c <= this.width) cells.push([r, c]);
    return cells;
  }

  // What the numbers settle: the squares that must hold a mine, and those that cannot.
  deduce() {
    const key = ([r, c]) => r * 100 + c;
    const constraints = [];
    for (let r = 1; r <= this.height; r++) {
      for (let c = 1; c <= this.width; c++) {
        const value = this.board[r][c];
        if (typeof value !== 'number') continue;
        const around = this.neighbours(r, c);
        const unknown = around.filter(([nr, nc]) => this.board[nr][nc] === '?');
        const flags = around.filter(([nr, nc]) => this.board[nr][nc] === 'F').length;
        if (unknown.length > 0) constraints.push({ cells: new Set(unknown.map(key)), mines: value - flags });
      }
    }
    const mines = new Set();
    const safe = new Set();
    const settle = (cells, count) => {
      if (count === 0) for (const cell of cells) safe.add(cell);
      else if (count === cells.length) for (const cell of cells) mines.add(cell);
    };
    for (const { cells, mines: count } of constraints) settle([...cells], count);
    for (const a of constraints) {
      for (const b of constraints) {
        if (a === b || a.cells.size >= b.cells.size || ![...a.cells].every((cell) => b.cells.has(cell))) continue;
        settle([...b.cells].filter((cell) => !a.cells.has(cell)), b.mines - a.mines);
      }
    }
    if (mines.size === 0 && safe.size === 0) this.deduceFromTheWholeBorder(constraints, mines, safe);
    const cell = (k) => [Math.floor(k / 100), k % 100];
    return { mines: [...mines].map(cell), safe: [...safe].filter((k) => !mines.has(k)).map(cell) };
  }

  // Every way the mines can lie on the covered squares beside the numbers, one
  // group of squares linked by numbers at a time, and the mines left for the
  // squares beside no number: what holds in every way that fits is settled.
  deduceFromTheWholeBorder(constraints, mines, safe) {
    const key = ([r, c]) => r * 100 + c;
    let flags = 0;
    const unknown = [];
    for (let r = 1; r <= this.height; r++)
      for (let c = 1; c <= this.width; c++) {
        if (this.board[r][c] === 'F') flags++;
        if (this.board[r][c] === '?') unknown.push(key([r, c]));
      }
    const left = this.mineCount - flags;
    const border = new Set(constraints.flatMap(({ cells }) => [...cells]));
    const inner = unknown.filter((k) => !border.has(k));
    // The groups: squares linked through the numbers they share.
    const groups = [];
    const seen = new Set();
    for (const start of border) {
      if (seen.has(start)) continue;
      const cells = [start];
      seen.add(start);
      for (let i = 0; i < cells.length; i++)
        for (const { cells: linked } of constraints)
          if (linked.has(cells[i]))
            for (const k of linked)
              if (!seen.has(k)) seen.add(k), cells.push(k);
      groups.push({ cells, rules: constraints.filter(({ cells: linked }) => linked.has(start) || cells.some((k) => linked.has(k))) });
    }
    // For each group and each count of mines in it: which squares can be free, which mined.
    const LIMIT = 200000;
    for (const group of groups) {
      group.byCount = new Map();
      const value = new Map();
      let steps = 0;
      const fits = () => group.rules.every(({ cells, mines: count }) => {
        let set = 0, open = 0;
        for (const k of cells) {
          if (!value.has(k)) open++;
          else set += value.get(k);
        }
        return set <= count && set + open >= count;
      });
      const place = (i, placed) => {
        if (++steps > LIMIT) throw new Error('too many ways to weigh');
        if (i === group.cells.length) {
          let seenCount = group.byCount.get(placed);
          if (!seenCount) group.byCount.set(placed, (seenCount = { free: new Set(), mined: new Set() }));
          for (const k of group.cells) (value.get(k) ? seenCount.mined : seenCount.free).add(k);
          return;
        }
        for (const v of [0, 1]) {
          value.set(group.cells[i], v);
          if (fits()) place(i + 1, placed + v);
        }
        value.delete(group.cells[i]);
      };
      place(0, 0);
    }
    // The counts each group can hold while the others and the inner squares take the rest.
    const reachable = (skip) => {
      let sums = new Set([0]);
      groups.forEach((group, i) => {
        if (i === skip) return;
        const next = new Set();
        for (const s of sums) for (const n of group.byCount.keys()) next.add(s + n);
        sums = next;
      });
      return sums;
    };
    const fitsWith = (sums, n) => [...sums].some((s) => left - s - n >= 0 && left - s - n <= inner.length);
    const canBe = new Map();  // square: { free, mined }
    const note = (k, free) => {
      const seenAs = canBe.get(k) ?? { free: false, mined: false };
      if (free) seenAs.free = true;
      else seenAs.mined = true;
      canBe.set(k, seenAs);
    };
    groups.forEach((group, i) => {
      const others = reachable(i);
      for (const [n, ways] of group.byCount) {
        if (!fitsWith(others, n)) continue;
        for (const k of ways.free) note(k, true);
        for (const k of ways.mined) note(k, false);
      }
    });
    const all = reachable(-1);
    const innerMines = [...all].map((s) => left - s).filter((n) => n >= 0 && n <= inner.length);
    for (const [k, { free, mined }] of canBe) {
      if (!mined) safe.add(k);
      else if (!free) mines.add(k);
    }
    if (inner.length > 0 && innerMines.length > 0) {
      if (innerMines.every((n) => n === 0)) for (const k of inner) safe.add(k);
      else if (innerMines.every((n) => n === inner.length)) for (const k of inner) mines.add(k);
    }
  }

  // Plays from the first square of a new board to the end of the game.
  async play() {
    // The first square: the tests keep mines off the top left; modern rules off any.
    const [row, column] = this.first;
    await this.press([...this.path(row, column), 'Enter']);
    if (this.board[row][column] === 0) await this.press(['R']);
    while (this.result === null) {
      const { mines, safe } = this.deduce();
      if (mines.length === 0 && safe.length === 0) throw new Error('stuck, the board as heard:\n' + this.picture());
      if (mines.length > 0) {
        const keys = [];
        for (const [r, c] of mines) {
          keys.push(...this.path(r, c), 'Space');
          [this.row, this.column] = [r, c];
        }
        await this.press(keys);
      }
      for (const [r, c] of safe) {
        if (this.board[r][c] !== '?' || this.result !== null) continue;
        await this.press([...this.path(r, c), 'Enter']);
        if (this.board[r][c] === 0 && this.result === null) await this.press(['R']);
      }
    }
    return this.result;
  }

  picture() {
    return this.board.slice(1).map((row) => row.slice(1).map((v) => (v === 0 ? '.' : String(v))).join('')).join('\n');
  }
}
