import { test } from 'node:test';
import assert from 'node:assert/strict';
import { toCsv, csvCell } from '../../../resources/web/js/rules/csv.js';

// A strict RFC 4180 reader, to check that what we write reads back cell for cell.
function parseCsv(text) {
  assert.ok(text.startsWith('\uFEFF'), 'starts with a byte-order mark');
  const rows = [];
  let row = [];
  let cell = '';
  let i = 1;
  let quoted = false;
  while (i < text.length) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { cell += '"'; i += 2; continue; }
      if (c === '"') { quoted = false; i++; continue; }
      cell += c; i++; continue;
    }
    if (c === '"' && cell === '') { quoted = true; i++; continue; }
    if (c === ',') { row.push(cell); cell = ''; i++; continue; }
    if (c === '\r' && text[i + 1] === '\n') { row.push(cell); rows.push(row); row = []; cell = ''; i += 2; continue; }
    assert.ok(c !== '"' && c !== '\n' && c !== '\r', `bare ${JSON.stringify(c)} at ${i}`);
    cell += c; i++;
  }
  assert.equal(cell + row.join(''), '', 'ends with CRLF');
  return rows;
}

test('cells with commas, quotes and line breaks read back unchanged', () => {
  const values = ['plain', 'Smith, J.', 'the "big" ewe', 'line one\nline two', 'cr\r\nlf', '', 'Ærø café',
    '   spaced  '];
  const csv = toCsv([{ title: 'Value', value: (v) => v }, { title: 'Kind, or "type"', value: () => 'x' }], values);
  const rows = parseCsv(csv);
  assert.deepEqual(rows[0], ['Value', 'Kind, or "type"']);
  assert.deepEqual(rows.slice(1).map((r) => r[0]), values);
  assert.ok(rows.every((r) => r.length === 2));
});

test('a text that a spreadsheet would run as a formula is neutralised', () => {
  const cases = [
    ['=HYPERLINK("http://x","y")', `'=HYPERLINK("http://x","y")`],
    ['+44 1234', `'+44 1234`],
    ['-2+3', `'-2+3`],
    ['@SUM(A1)', `'@SUM(A1)`],
    ['\t=1', `'\t=1`],
    ['\r=1', `'\r=1`],
    ['a=1', 'a=1'],
    ['UK 0713393 00045', 'UK 0713393 00045'],
  ];
  const rows = parseCsv(toCsv([{ title: 'v', value: (v) => v }], cases.map(([raw]) => raw))).slice(1);
  assert.deepEqual(rows.map((r) => r[0]), cases.map(([, shown]) => shown));
});

test('a tag of digits stays text in a spreadsheet, leading zeros and all; other text is left as it is', () => {
  const column = { title: 'Tag', text: true, value: (v) => v };
  const cases = [['0042', '"=""0042"""'], ['826012345600001', '"=""826012345600001"""'],
    ['UK0 123456 00001', 'UK0 123456 00001'], ['', ''], ['=1+1', "'=1+1"]];
  const lines = toCsv([column], cases.map(([v]) => v)).split('\r\n').slice(1, -1);
  assert.deepEqual(lines, cases.map(([, written]) => written));
  assert.equal(toCsv([{ title: 'n', value: (v) => v }], ['0042']).split('\r\n')[1], '0042', 'only where asked');
});

test('numbers, booleans and missing values', () => {
  assert.deepEqual([-5, 12.5, NaN, true, false, null, undefined].map(csvCell), ['-5', '12.5', '', 'yes', 'no', '', '']);
});
