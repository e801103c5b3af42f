// An import reads only what a farm's spreadsheet could hold: a zip "bomb" of a workbook, a
// workbook holding one enormous text, a million-row CSV, an over-long cell and an over-large file
// are refused with their reasons, while an ordinary 5,000-row workbook still comes in whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { deflateRawSync } from 'node:zlib';
import { IMPORT_LIMITS, declaredUnpackedSize, limitMessages } from '../../../resources/web/js/rules/import_limits.js';
import { readSpreadsheet } from '../../../resources/web/js/rules/import_read.js';
import * as XLSX from '../../../resources/web/vendor/sheetjs/xlsx.mjs';

const utf8 = (text) => new TextEncoder().encode(text);

// A zip of deflated parts, as a spreadsheet program writes one (no checksums: nothing here unpacks it).
function zipOf(files) {
  const local = [];
  const central = [];
  let offset = 0;
  for (const [name, content] of Object.entries(files)) {
    const nameBytes = utf8(name);
    const packed = deflateRawSync(content);
    const header = Buffer.alloc(30);
    header.writeUInt32LE(0x04034b50, 0);
    header.writeUInt16LE(8, 8);
    header.writeUInt32LE(packed.length, 18);
    header.writeUInt32LE(content.length, 22);
    header.writeUInt16LE(nameBytes.length, 26);
    local.push(header, nameBytes, packed);
    const entry = Buffer.alloc(46);
    entry.writeUInt32LE(0x02014b50, 0);
    entry.writeUInt16LE(8, 10);
    entry.writeUInt32LE(packed.length, 20);
    entry.writeUInt32LE(content.length, 24);
    entry.writeUInt16LE(nameBytes.length, 28);
    entry.writeUInt32LE(offset, 42);
    central.push(entry, nameBytes);
    offset += header.length + nameBytes.length + packed.length;
  }
  const directory = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(Object.keys(files).length, 8);
  end.writeUInt16LE(Object.keys(files).length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return new Uint8Array(Buffer.concat([...local, directory, end]));
}

test('a zip part declared past the bound is refused from the directory alone, before any unpacking', async () => {
  const bomb = zipOf({
    '[Content_Types].xml': Buffer.from('<Types/>'), 'xl/worksheets/sheet1.xml': Buffer.alloc(64 * 1024 * 1024),
  });
  assert.equal(declaredUnpackedSize(bomb), 64 * 1024 * 1024 + 8);
  const text = Buffer.from(`<sst><si><t>${'x'.repeat(200 * 1024 * 1024)}</t></si></sst>`);
  const oneEnormousText = zipOf({ 'xl/sharedStrings.xml': text });
  for (const [bytes, name] of [[bomb, 'bomb.xlsx'], [oneEnormousText, 'one text.xlsx']]) {
    assert.deepEqual(await readSpreadsheet(bytes, name), { ok: false, error: limitMessages.expandsTooFar(name) });
  }
  const broken = bomb.slice(0, bomb.length - 30);
  assert.deepEqual(await readSpreadsheet(broken, 'cut.xlsx'),
    { ok: false, error: limitMessages.unreadableZip('cut.xlsx') });
});

test('a CSV stops at the first row past the bound and at a cell past its length, and says which', async () => {
  const rows = await readSpreadsheet(utf8('Tag\n' + 'UK 123450 600001\n'.repeat(1000000)), 'million.csv');
  assert.deepEqual(rows, { ok: false, error: limitMessages.tooManyRows('million.csv') });
  const long = await readSpreadsheet(utf8(`Tag,Notes\nUK 123450 600001,${'x'.repeat(40000)}\n`), 'notes.csv');
  assert.deepEqual(long, { ok: false, error: limitMessages.cellTooLong('notes.csv', 2, 'B') });
  assert.match(long.error, /row 2, column B/);
  const atTheBounds = await readSpreadsheet(
    utf8(`Notes\n${'x'.repeat(IMPORT_LIMITS.cellCharacters)}\n${'y\n'.repeat(IMPORT_LIMITS.rows - 2)}`), 'full.csv');
  assert.equal(atTheBounds.ok, true, atTheBounds.error);
  assert.equal(atTheBounds.sheets[0].rows.length, IMPORT_LIMITS.rows);
});

test('a file over the size bound is refused unread; a 5,000-row workbook comes in whole', async () => {
  const large = new Uint8Array(IMPORT_LIMITS.fileBytes + 1).fill(0x41);
  assert.deepEqual(await readSpreadsheet(large, 'big.csv'),
    { ok: false, error: limitMessages.fileTooLarge('big.csv', large.length) });
  const herd = [['Tag', 'Name', 'Born'],
    ...Array.from({ length: 5000 }, (_, i) => [`UK 123450 ${600001 + i}`, `Ewe ${i}`, 43538])];
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(herd), 'Herd');
  const bytes = new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx', compression: true }));
  const read = await readSpreadsheet(bytes, 'herd.xlsx');
  assert.equal(read.ok, true, read.error);
  assert.equal(read.sheets[0].rows.length, 5001);
  assert.deepEqual(read.sheets[0].rows[5000], ['UK 123450 605000', 'Ewe 4999', 43538]);
});

test('a workbook sheet of more rows than the bound is refused by its name', async () => {
  const book = XLSX.utils.book_new();
  const tall = Array.from({ length: IMPORT_LIMITS.rows + 5 }, (_, i) => [i]);
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet(tall), 'Tall');
  const bytes = new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx', compression: true }));
  assert.deepEqual(await readSpreadsheet(bytes, 'tall.xlsx'),
    { ok: false, error: limitMessages.tooManyRows('tall.xlsx', 'Tall') });
});
