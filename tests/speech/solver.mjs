// A player who cannot see the screen: it knows the board only from what the game
// says, keeps its own picture of it, and plays with the arrow keys, Space and
// Enter.  It hears the square under the cursor after every move ("row 3, column 5,
// covered"), what an Enter opened ("2", "empty, opened 14 squares") and what a
// flag did ("flag, MINES LEFT 9"); after a flood it presses R, which reads the
// numbers on the border of what opened ("border, row 2: 1 at column 3, ..."), and
// from them knows the whole area: every square next to an empty one opened, and
// those without a number are empty too.  It flags what must be a mine and opens what must be safe, from each
// number alone and from pairs of numbers whose squares overlap; it never guesses
// (the tests fix the mines so that no guess is needed).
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
  constructor(send, { width, height, mines }) {
    this.send = send;
    this.width = width;
    this.height = height;
    this.mines = mines;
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
    const cell = (k) => [Math.floor(k / 100), k % 100];
    return { mines: [...mines].map(cell), safe: [...safe].filter((k) => !mines.has(k)).map(cell) };
  }

  // Plays from the first square of a new board to the end of the game.
  async play() {
    await this.press(['Enter']);  // the top-left square: the tests keep mines off it
    if (this.board[1][1] === 0) await this.press(['R']);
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
