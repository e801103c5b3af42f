// A weighing as a weigh head or stick reader gives it: one line an animal, a tag and a weight,
// sometimes a date and a time, split by tabs, semicolons, commas or spaces, with or without a
// heading row ("EID", "VID", "Weight", "kg", "Date", "Time"). Each line is matched to an animal by
// its tag, never by its place in the list; only a list of bare weights goes by place, and only
// against a list the farmer sees beside it.
import { normaliseTag, TAG_FIELDS } from './tags.js';
import { isOnRegister } from './schema.js';
import { parseScaleReadings } from './gains.js';

const DELIMITERS = ['\t', ';', ','];
const TIME = /^\d{1,2}:\d{2}(:\d{2})?$/;
const DATE = /^(\d{1,4})[/.-](\d{1,2})[/.-](\d{1,4})$/;
// A weight: at most four whole digits (a 15-digit electronic number is a tag), a decimal point or
// comma, and "kg" after it or not.
const WEIGHT = /^\d{1,4}([.,]\d+)?\s*(kg)?$/i;

// What a heading names, by its normalised text.
const HEADINGS = [
  { column: 'eid', words: ['EID', 'ELECTRONICID', 'ELECTRONICTAG', 'RFID', 'TAG', 'TAGNUMBER', 'ID', 'ANIMALID'] },
  { column: 'vid', words: ['VID', 'VISUALID', 'VISUALTAG', 'MANAGEMENTTAG', 'OFFICIALTAG', 'IDV', 'LIFENUMBER'] },
  { column: 'kg', words: ['WEIGHT', 'KG', 'WEIGHTKG', 'LIVEWEIGHT', 'WT', 'WEIGHTS'] },
  { column: 'date', words: ['DATE', 'DAY'] },
  { column: 'time', words: ['TIME'] },
];

function headingColumn(cell) {
  const key = normaliseTag(cell);
  const found = HEADINGS.find((x) => x.words.includes(key));
  return found ? found.column : null;
}

// Splits one line at `delimiter`, a quoted cell kept whole ("31,5" in a comma file).
function cellsOf(line, delimiter) {
  if (delimiter === ' ') return line.trim().split(/\s+/);
  const cells = [];
  let cell = '';
  let quoted = false;
  for (const ch of line) {
    if (ch === '"') quoted = !quoted;
    else if (ch === delimiter && !quoted) { cells.push(cell.trim()); cell = ''; }
    else cell += ch;
  }
  cells.push(cell.trim());
  return cells;
}

// A comma splits a line's cells unless it is the decimal comma of a weight in a line whose cells
// are split otherwise ("826 012345600003 31,5"); a comma file's "101,28" is a tag and a weight.
const DECIMAL_COMMA = /(^|[\s;])\d{1,4},\d+(?=[\s;]|$)/;
function holds(line, delimiter) {
  if (delimiter !== ',') return line.includes(delimiter);
  return line.includes(',') && !(/[\s;]/.test(line.trim()) && DECIMAL_COMMA.test(line.trim()));
}

// The delimiter that most lines hold; spaces when none does.
function delimiterOf(lines) {
  const counts = DELIMITERS.map((d) => lines.filter((l) => holds(l, d)).length);
  const best = Math.max(...counts);
  return best ? DELIMITERS[counts.indexOf(best)] : ' ';
}

// A weight cell's kg, or null; a comma left in a cell is a decimal comma.
function readWeight(text) {
  const t = String(text || '').trim();
  if (!WEIGHT.test(t)) return null;
  const n = Number(t.replace(/kg$/i, '').trim().replace(',', '.'));
  return Number.isFinite(n) ? n : null;
}

// Cells of a line without a heading, by what they look like: a date, a time, the weight (the last
// number that can be one), and the tag (the rest, its spaces as typed).
function guessCells(cells) {
  const row = { tag: '', kg: null, date: '', time: '' };
  const rest = [];
  for (const c of cells.filter(Boolean)) {
    if (TIME.test(c)) row.time = c;
    else if (DATE.test(c)) row.date = c;
    else rest.push(c);
  }
  const w = rest.length > 1 || (rest.length === 1 && WEIGHT.test(rest[0])) ? rest.length - 1 : -1;
  if (w >= 0 && readWeight(rest[w]) !== null) row.kg = readWeight(rest.splice(w, 1)[0]);
  row.tag = rest.join(' ');
  return row;
}

function headedCells(cells, columns) {
  const row = { tag: '', kg: null, date: '', time: '', weightText: '' };
  columns.forEach((column, i) => {
    const c = cells[i] || '';
    if (column === 'eid' || column === 'vid') row.tags = [...(row.tags || []), c].filter(Boolean);
    else if (column === 'kg') { row.kg = readWeight(c); row.weightText = c; }
    else if (column) row[column] = c;
  });
  row.tag = (row.tags || [])[0] || '';
  return row;
}

// The lines of a pasted text or an exported file as { line, text, tag, tags, kg, weightText,
// date, time }; `headed` says whether a heading row named the columns.
export function parseWeighList(text) {
  const all = String(text || '').replace(/^\uFEFF/, '').split(/\r\n|\r|\n/);
  const numbered = all.map((t, i) => ({ line: i + 1, text: t })).filter((l) => l.text.trim());
  const delimiter = delimiterOf(numbered.map((l) => l.text));
  const first = numbered.length ? cellsOf(numbered[0].text, delimiter) : [];
  const columns = first.map(headingColumn);
  const headed = columns.some((c) => c === 'eid' || c === 'vid' || c === 'kg');
  const body = headed ? numbered.slice(1) : numbered;
  const rows = body.map((l) => {
    const cells = cellsOf(l.text, delimiter);
    // Spaces split a spaced tag too: there the heading says only that the first line is not an animal.
    const row = headed && delimiter !== ' ' ? headedCells(cells, columns) : guessCells(cells);
    return { line: l.line, text: l.text.trim(), tags: row.tags || (row.tag ? [row.tag] : []), ...row };
  });
  return { headed, delimiter, rows };
}

// Animals on the register by each normalised tag they carry.
function tagIndex(animals) {
  const index = new Map();
  for (const a of animals.filter((x) => isOnRegister(x) && !x.enteredInError)) {
    for (const field of TAG_FIELDS) {
      const key = normaliseTag(a[field]);
      if (!key) continue;
      const list = index.get(key) || [];
      if (!list.includes(a)) list.push(a);
      index.set(key, list);
    }
  }
  return index;
}

// The animals a line's tags name (one tag or several columns of them), each once.
function animalsNamed(index, tags) {
  const found = new Set();
  for (const t of tags) for (const a of index.get(normaliseTag(t)) || []) found.add(a);
  return [...found];
}

// Each line matched by tag: `status` is "matched", "unknown" (no animal has the tag), "twice"
// (the tag is on more than one animal), "repeat" (the animal is on an earlier line, `firstLine`)
// or "no tag"; `animal` is the animal matched. A list with no tags at all is `bareWeights`: the
// weights in the order given (null otherwise), for the farmer to set beside a list of animals.
export function matchWeighList(text, animals) {
  const parsed = parseWeighList(text);
  const lines = matchRows(parsed.rows, animals);
  // "101,28" is 101.28 kg from a scale that writes decimal commas, and lamb 101 at 28 kg in a comma
  // file: when every line, split at its comma, names an animal on the register, the tags decide.
  const tagged = parsed.delimiter === ',' && lines.length > 0 && lines.every((l) => l.animal);
  if (isBareWeights(text) && !tagged) return { ...parsed, bareWeights: parseScaleReadings(text), lines: [] };
  return { ...parsed, bareWeights: null, lines };
}

function matchRows(rows, animals) {
  const index = tagIndex(animals);
  const seen = new Map();
  return rows.map((row) => {
    if (!row.tags.length) return { ...row, status: 'no tag', animal: null };
    const named = animalsNamed(index, row.tags);
    if (!named.length) return { ...row, status: 'unknown', animal: null };
    if (named.length > 1) return { ...row, status: 'twice', animal: null, animals: named };
    const [animal] = named;
    if (seen.has(animal.id)) return { ...row, status: 'repeat', animal, firstLine: seen.get(animal.id) };
    seen.set(animal.id, row.line);
    return { ...row, status: 'matched', animal };
  });
}

// A stick reader's list of tags (with weights or times beside them or not) as a selection: the
// animals it names, each once, in the order read, and the lines it could not place. Every line
// is a tag here, so a short number alone ("101") is a management tag, not a weight.
export function selectByTags(text, animals) {
  const rows = parseWeighList(text).rows.map((row) => (row.tags.length || row.kg === null ? row
    : { ...row, tags: [row.text.split(/[\t;,]/)[0].trim()] }));
  const lines = matchRows(rows, animals);
  return {
    animals: lines.filter((l) => l.status === 'matched').map((l) => l.animal),
    notFound: lines.filter((l) => l.status === 'unknown' || l.status === 'twice'),
    repeats: lines.filter((l) => l.status === 'repeat').length,
  };
}

// Readings with no tag at all: one a line, or a single line of them typed as a scale without a
// reader shows them ("412 398,5 405"). Lines of two columns or more, or a tab, are tag and weight.
function isBareWeights(text) {
  const lines = String(text || '').split(/\r\n|\r|\n/).filter((l) => l.trim());
  const oneLine = lines.length === 1 && !lines[0].includes('\t');
  if (!oneLine && !lines.every((l) => parseScaleReadings(l).length === 1)) return false;
  const readings = parseScaleReadings(text);
  return readings.length > 0 && readings.every((kg) => kg !== null && kg < 10000);
}

// Why a line is not weighed, as the preview says it.
export function lineProblem(line) {
  const tag = line.tags.join(' / ');
  switch (line.status) {
    case 'unknown': return `No animal on the register has the tag "${tag}".`;
    case 'twice': return `"${tag}" is the tag of more than one animal.`;
    case 'repeat': return `The same animal as line ${line.firstLine}.`;
    case 'no tag': return 'No tag on this line.';
    default: return line.kg === null ? 'No weight on this line.' : null;
  }
}
