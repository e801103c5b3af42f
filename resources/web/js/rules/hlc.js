// A hybrid logical clock: the wall clock in milliseconds, a count for changes made within one
// millisecond (or while this computer's clock is behind one it has heard from), and the computer's
// id. Its stamps order the changes of every computer sharing a farm the same way everywhere, and
// a change always stamps later than every change its computer had seen, whatever the wall
// clocks say (short of a clock more than MAX_AHEAD_MS ahead, below). A stamp is a text that
// sorts in clock order.
const WALL_DIGITS = 15;
const COUNT_DIGITS = 6;
const MAX_COUNT = 10 ** COUNT_DIGITS - 1;

export function startClock() {
  return { wall: 0, count: 0 };
}

export function stampText(wall, count, node) {
  return `${String(wall).padStart(WALL_DIGITS, '0')}-${String(count).padStart(COUNT_DIGITS, '0')}-${node}`;
}

// The stamp's parts, or null when the text is not one.
export function readStamp(text) {
  const match = /^(\d{15})-(\d{6})-(.+)$/.exec(typeof text === 'string' ? text : '');
  return match ? { wall: Number(match[1]), count: Number(match[2]), node: match[3] } : null;
}

// The time a stamp was made at, as an ISO time.
export function stampTime(text) {
  const stamp = readStamp(text);
  return stamp ? new Date(stamp.wall).toISOString() : null;
}

// The clock after this computer makes a change at `nowMs`, and the change's stamp.
export function tick(clock, nowMs, node) {
  let wall = Math.max(clock.wall, Math.floor(nowMs));
  let count = wall === clock.wall ? clock.count + 1 : 0;
  // A count that would not fit its digits moves the clock on by a millisecond instead.
  if (count > MAX_COUNT) [wall, count] = [wall + 1, 0];
  return { clock: { wall, count }, stamp: stampText(wall, count, node) };
}

// How far ahead of this computer's wall clock another's stamp may take it: a computer whose
// clock is years ahead must not make every stamp after it meaningless. What was seen before is
// told by the entries' `seen`, not by the stamps, so a stamp left ahead harms no merge: it only
// wins against changes made apart from it, which are listed as conflicts anyway.
export const MAX_AHEAD_MS = 24 * 3600 * 1000;

// The clock after hearing of another computer's change stamped `text`: never behind it, unless
// it lies more than MAX_AHEAD_MS after `nowMs`.
export function observe(clock, text, nowMs = Infinity) {
  const stamp = readStamp(text);
  if (!stamp || stamp.wall < clock.wall || stamp.wall > nowMs + MAX_AHEAD_MS) return clock;
  if (stamp.wall > clock.wall) return { wall: stamp.wall, count: stamp.count };
  return { wall: clock.wall, count: Math.max(clock.count, stamp.count) };
}
