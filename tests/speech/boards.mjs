// The boards the blind player wins: mines that a player who never guesses can
// find from the numbers alone, off the top-left square and its neighbours (where
// the player starts, so that the first Enter opens an area).  Cell n is
// (row - 1) * width + column.
export const EASY_MINES = [12, 26, 34, 38, 39, 48, 65, 67, 72, 76];
export const MEDIUM_MINES = [
  8, 9, 27, 29, 33, 35, 41, 42, 48, 53, 54, 56, 61, 67, 75, 98, 102, 103, 109, 113,
  117, 123, 125, 134, 141, 144, 150, 156, 160, 166, 178, 184, 192, 193, 201, 203, 214, 216, 226, 234,
];
