// What each column of a farmer's sheet holds, guessed from its heading (the words farmers put
// there: "Ear tag", "Tag no", "DOB", "Dam") and, when the heading says nothing, from its values.
import { normaliseTag } from './tags.js';

export const ANIMAL_FIELDS = [
  {
    key: 'officialTag', label: 'Official tag',
    headings: [
      'official tag', 'ear tag', 'eartag', 'tag no', 'tag number', 'tag', 'uk tag', 'official id', 'official number',
      'id number', 'passport number', 'flock tag', 'herd tag',
    ],
  },
  {
    key: 'managementTag', label: 'Management tag',
    headings: [
      'management tag', 'management number', 'mgmt tag', 'mgmt no', 'herd number', 'herd no', 'flock number',
      'farm number', 'farm tag', 'cow number', 'cow no', 'freeze brand', 'line number', 'no', 'number',
    ],
  },
  {
    key: 'electronicTag', label: 'Electronic tag',
    headings: ['electronic tag', 'eid', 'rfid', 'electronic id', 'eid number', 'eid tag', 'bolus', 'microchip'],
  },
  { key: 'name', label: 'Name', headings: ['name', 'animal name', 'pedigree name', 'called'] },
  { key: 'species', label: 'Species', headings: ['species', 'type', 'animal type', 'kind', 'stock'] },
  { key: 'breed', label: 'Breed', headings: ['breed', 'breed code', 'cross'] },
  { key: 'sex', label: 'Sex', headings: ['sex', 'gender', 'm f', 'm/f'] },
  {
    key: 'birthDate', label: 'Birth date', date: true,
    headings: ['birth date', 'date of birth', 'dob', 'born', 'd o b', 'birthdate', 'birth'],
  },
  {
    key: 'dam', label: "Dam's tag",
    headings: ['dam', 'dam tag', 'dams tag', 'dam s tag', 'mother', 'dam id', 'dam number', 'dam no'],
  },
  {
    key: 'sire', label: 'Sire',
    headings: ['sire', 'sire tag', 'father', 'bull', 'ram', 'tup', 'sire id', 'sire name'],
  },
  {
    key: 'group', label: 'Group',
    headings: ['group', 'mob', 'herd', 'flock', 'batch', 'pen group', 'management group'],
  },
  { key: 'location', label: 'Location', headings: ['location', 'field', 'paddock', 'shed', 'pen', 'place', 'where'] },
  { key: 'origin', label: 'Origin', headings: ['origin', 'born or bought', 'source', 'bred or bought', 'home bred'] },
  {
    key: 'originDate', label: 'Date on farm', date: true,
    headings: [
      'date on farm', 'arrived', 'date arrived', 'arrival date', 'date in', 'on farm', 'bought date', 'date bought',
      'purchase date', 'moved on',
    ],
  },
  {
    key: 'originFrom', label: 'Bought from',
    headings: ['bought from', 'from', 'seller', 'vendor', 'previous holding', 'purchased from', 'breeder'],
  },
  { key: 'status', label: 'Status', headings: ['status', 'alive or gone'] },
  {
    key: 'statusDate', label: 'Status date', date: true,
    headings: ['status date', 'date left', 'date sold', 'date died', 'left', 'date off'],
  },
  {
    key: 'statusReason', label: 'Status reason',
    headings: ['status reason', 'reason left', 'cause', 'cause of death', 'sold to', 'buyer'],
  },
  { key: 'notes', label: 'Notes', headings: ['notes', 'note', 'comments', 'comment', 'remarks', 'details'] },
];

export const FIELDS_BY_KEY = new Map(ANIMAL_FIELDS.map((f) => [f.key, f]));

// A row's cells by the field each column was given (the first column of a field wins), after the
// farmer's own fixes.
export function rowValues(row, columns, fixes) {
  const values = {};
  columns.forEach((field, i) => { if (field && !(field in values)) values[field] = row[i] ?? ''; });
  return fixes ? { ...values, ...fixes } : values;
}

// "Dam's Tag No." and "dam tag no" read alike.
export function headingWords(text) {
  return String(text ?? '').toLowerCase().replace(/['’]/g, '').replace(/[^\p{L}\p{N}/]+/gu, ' ').trim();
}

function headingMatch(heading, fields) {
  const words = headingWords(heading);
  if (!words) return null;
  for (const f of fields) if (f.headings.includes(words) || headingWords(f.label) === words) return f.key;
  // "Ear tag no." or "DOB (dd/mm/yy)": the longest known heading the words start with.
  let best = null;
  for (const f of fields) {
    for (const known of f.headings) {
      const around = words.startsWith(`${known} `) || words.endsWith(` ${known}`);
      if (around && (!best || known.length > best.length)) best = { key: f.key, length: known.length };
    }
  }
  return best ? best.key : null;
}

const UK_TAG = /^UK\d{12}$/;
const SEXES = new RegExp('^(m|f|male|female|bull|cow|heifer|steer|bullock|ewe|ram|tup|wether|lamb|sow|boar|gilt|' +
  'doe|buck|nanny|billy|mare|stallion|gelding|filly|colt)$', 'i');
const DATE_LIKE = /^(\d{1,2}[/.-]\d{1,2}[/.-]\d{2,4}|\d{4}-\d{2}-\d{2}|\d{1,2}[ -][a-z]{3,9}[ -]\d{2,4})$/i;

// A column whose heading means nothing to us, guessed from its first values.
function valueMatch(values) {
  const filled = values.filter((v) => v !== '');
  if (!filled.length) return null;
  const share = (test) => filled.filter(test).length / filled.length;
  if (share((v) => UK_TAG.test(normaliseTag(String(v)))) >= 0.8) return 'officialTag';
  if (share((v) => /^\d{15}$/.test(normaliseTag(String(v)))) >= 0.8) return 'electronicTag';
  if (share((v) => SEXES.test(String(v).trim())) >= 0.8) return 'sex';
  // A number of the size of a spreadsheet's date serial (1927 to 2119) is taken for a date.
  const serial = (v) => typeof v === 'number' && v > 10000 && v < 80000 && Number.isInteger(v);
  if (share((v) => DATE_LIKE.test(String(v).trim()) || serial(v)) >= 0.8) return 'birthDate';
  return null;
}

// What the values look like (a UK tag, a date...) names a field of the list: itself, or the one
// that takes such values (`fromValues`).
function fieldForValues(kind, fields) {
  const field = kind && fields.find((f) => f.key === kind || (f.fromValues || []).includes(kind));
  return field ? field.key : null;
}

// One field per column ('' to skip); no field is given to two columns, the first claim wins.
export function guessColumns(headings, sampleRows, fields = ANIMAL_FIELDS) {
  const taken = new Set();
  const claim = (key) => (key && !taken.has(key) ? (taken.add(key), key) : '');
  const byHeading = headings.map((h) => claim(headingMatch(h, fields)));
  return byHeading.map((key, i) => key || (headings[i] === '' || !headingMatch(headings[i], fields)
    ? claim(fieldForValues(valueMatch(sampleRows.map((r) => r[i] ?? '')), fields))
    : ''));
}

// The heading row: among the first rows, the one whose cells name the most fields we know. A title
// ("Herd register 2024") and blank lines above it are skipped; with no known heading at all, the
// first row that fills most of the sheet's width.
export function findHeadingRow(rows, fields = ANIMAL_FIELDS) {
  const limit = Math.min(rows.length, 20);
  let best = -1;
  let bestScore = 0;
  for (let i = 0; i < limit; i++) {
    const score = rows[i].filter((c) => typeof c === 'string' && headingMatch(c, fields)).length;
    if (score > bestScore) { best = i; bestScore = score; }
  }
  if (best >= 0) return best;
  const width = Math.max(0, ...rows.slice(0, limit).map(filledCount));
  const wide = rows.findIndex((r, i) => i < limit && filledCount(r) >= Math.max(1, width * 0.6));
  return Math.max(0, wide);
}

function filledCount(row) {
  return row.filter((c) => c !== '').length;
}
