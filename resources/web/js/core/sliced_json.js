// JSON.stringify's text of a value, written out in slices with a pause between them, so that the
// page's other work runs while a large farm's document is written out (20 MB takes longer than a
// person waits for a keystroke). The text leaves in parts of bounded length as it grows; the
// parts joined are exactly JSON.stringify(value).
//
// The top of the value and every long array are walked member by member; anything else is one
// JSON.stringify call, short enough to run between two checks of the clock.
const WALKED_DEPTH = 2;
const LONG_ARRAY = 32;
const NESTING_LIMIT = 8;

function isPlainObject(value) {
  if (value === null || typeof value !== 'object') return false;
  const proto = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

function hasToJSON(value) {
  return value !== null && value !== undefined && typeof value.toJSON === 'function';
}

function walked(value, depth) {
  if (depth >= NESTING_LIMIT || hasToJSON(value)) return false;
  if (Array.isArray(value)) return depth < WALKED_DEPTH || value.length > LONG_ARRAY;
  return depth < WALKED_DEPTH && isPlainObject(value);
}

// JSON.stringify's text of one member, or undefined when it is left out; toJSON is given the
// member's key, as JSON.stringify gives it.
function memberText(key, member) {
  if (!hasToJSON(member)) return JSON.stringify(member);
  const text = JSON.stringify({ [key]: member });
  return text === '{}' ? undefined : text.slice(JSON.stringify(String(key)).length + 2, -1);
}

function* valuePieces(value, depth) {
  if (!walked(value, depth)) {
    const text = JSON.stringify(value);
    if (text !== undefined) yield text;
  } else if (Array.isArray(value)) {
    yield* arrayPieces(value, depth);
  } else {
    yield* objectPieces(value, depth);
  }
}

function* arrayPieces(array, depth) {
  yield '[';
  for (let i = 0; i < array.length; i++) {
    if (i > 0) yield ',';
    const member = array[i];
    if (walked(member, depth + 1)) yield* valuePieces(member, depth + 1);
    else yield memberText(i, member) ?? 'null';
  }
  yield ']';
}

function* objectPieces(object, depth) {
  yield '{';
  let first = true;
  for (const key of Object.keys(object)) {
    const member = object[key];
    const walk = walked(member, depth + 1);
    const text = walk ? null : memberText(key, member);
    if (text === undefined) continue;  // functions, symbols and undefined are left out
    yield `${first ? '' : ','}${JSON.stringify(key)}:`;
    first = false;
    if (walk) yield* valuePieces(member, depth + 1);
    else yield text;
  }
  yield '}';
}

// Where a text may be cut near `at` without parting a surrogate pair: before the pair, or after
// it when the pair is all there is before `at`.
function safeCut(text, at) {
  const code = text.charCodeAt(at - 1);
  if (!(code >= 0xd800 && code <= 0xdbff)) return at;
  return at > 1 ? at - 1 : at + 1;
}

// Hands each full part to `onPart` and keeps the rest.
function emitFullParts(text, maxPartLength, onPart) {
  let rest = text;
  while (rest.length >= maxPartLength) {
    const cut = safeCut(rest, maxPartLength);
    onPart(rest.slice(0, cut));
    rest = rest.slice(cut);
  }
  return rest;
}

const defaults = {
  sliceMs: 8,
  maxPartLength: 1 << 20,
  now: () => performance.now(),
  pause: () => new Promise((resolve) => setTimeout(resolve, 0)),
  stop: () => false,
};

// Calls onPart(text) for each part, in order, and resolves true when the last has gone, or false
// when `stop()` said so at a pause (the parts sent so far then make no whole document). No part is
// empty unless the whole text is. Until the first pause everything runs in the caller's turn: a
// small document leaves before the call returns.
export async function stringifyInSlices(value, onPart, options = {}) {
  const { sliceMs, maxPartLength, now, pause, stop } = { ...defaults, ...options };
  let pending = [];
  let pendingLength = 0;
  let sentAny = false;
  const send = (text) => { sentAny = true; onPart(text); };
  let sliceStart = now();
  for (const piece of valuePieces(value, 0)) {
    pending.push(piece);
    pendingLength += piece.length;
    if (pendingLength >= maxPartLength) {
      const rest = emitFullParts(pending.join(''), maxPartLength, send);
      pending = [rest];
      pendingLength = rest.length;
    }
    if (now() - sliceStart >= sliceMs) {
      await pause();
      if (stop()) return false;
      sliceStart = now();
    }
  }
  if (pendingLength > 0 || !sentAny) send(pending.join(''));
  return true;
}
