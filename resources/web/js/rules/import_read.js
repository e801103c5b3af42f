// A farmer's spreadsheet as plain rows of cells, whatever it was saved as: CSV with any delimiter
// in UTF-8 (with or without a byte-order mark), UTF-16 or Windows-1252, or a workbook (.xlsx, .ods, .xls).
// A cell is a string, a number (a spreadsheet's own number or date serial) or ''.
import { papa } from './import_papa.js';
import { IMPORT_LIMITS, LimitReached, checkCells, limitMessages, refusalBeforeReading } from './import_limits.js';

// The spreadsheet reader is large; it is fetched only when a workbook is opened.
const SHEET_READER = '../../vendor/sheetjs/xlsx.mjs';

const DELIMITERS = [',', ';', '\t', '|'];

const isZip = (b) => b.length > 3 && b[0] === 0x50 && b[1] === 0x4b && b[2] === 0x03 && b[3] === 0x04;
const isOldExcel = (b) => b.length > 7 && b[0] === 0xd0 && b[1] === 0xcf && b[2] === 0x11 && b[3] === 0xe0;

// UTF-16 when its byte-order mark says so; UTF-8 when the bytes are valid UTF-8; otherwise the Windows
// code page that spreadsheet programs on Windows write by default.
export function decodeText(bytes) {
  // Excel's "Unicode text" is UTF-16 with its byte-order mark.
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder('utf-16le').decode(bytes);
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return new TextDecoder('utf-16be').decode(bytes);
  try {
    return new TextDecoder('utf-8', { fatal: true, ignoreBOM: false }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

async function readCsv(bytes, fileName, onProgress) {
  const Papa = await papa();
  const text = decodeText(bytes);
  // The delimiter is guessed from the first lines without blank ones; the whole file is then read
  // with its blank lines kept, so that row numbers are the sheet's own. Reading stops at the first
  // row past the bound, or the first cell past its length.
  const guessing = { delimiter: '', delimitersToGuess: DELIMITERS, skipEmptyLines: 'greedy', preview: 50 };
  const guessed = Papa.parse(text, guessing);
  const rows = [];
  let refusal = null;
  Papa.parse(text, {
    delimiter: guessed.meta.delimiter || ',', skipEmptyLines: false,
    step: (result, parser) => {
      // Blank lines past the bound (the end of the file, as a rule) are not rows of the sheet.
      if (rows.length >= IMPORT_LIMITS.rows && result.data.every((c) => c.trim() === '')) return;
      try {
        if (rows.length >= IMPORT_LIMITS.rows) throw new LimitReached(limitMessages.tooManyRows(fileName));
        checkCells(result.data, rows.length, fileName);
      } catch (e) {
        refusal = e;
        parser.abort();
        return;
      }
      rows.push(result.data.map(cellValue));
      if (rows.length % PROGRESS_EVERY === 0) onProgress({ rows: rows.length });
    },
  });
  if (refusal) throw refusal;
  return [{ name: 'Sheet 1', rows, dateBase: 0 }];
}

const PROGRESS_EVERY = 5000;

// A sheet is read one row past the bound, so that a longer one is known to be too long.
function checkSheet(rows, name, fileName) {
  if (rows.length > IMPORT_LIMITS.rows) throw new LimitReached(limitMessages.tooManyRows(fileName, name));
  rows.forEach((row, index) => checkCells(row, index, fileName));
}

async function readWorkbook(bytes, fileName) {
  const XLSX = await import(SHEET_READER);
  const book = XLSX.read(bytes, { type: 'array', cellDates: false, cellHTML: false, cellFormula: false,
    sheetRows: IMPORT_LIMITS.rows + 1 });
  // A workbook made on an old Mac counts its date serials from 1904.
  const dateBase = book.Workbook && book.Workbook.WBProps && book.Workbook.WBProps.date1904 ? 1462 : 0;
  return book.SheetNames.map((name) => {
    const sheet = book.Sheets[name];
    if (!sheet || !sheet['!ref']) return { name, dateBase, rows: [] };
    // Rows keep their places, so that a problem "on row 7" is on the sheet's row 7.
    const start = XLSX.utils.decode_range(sheet['!ref']).s;
    const rows = XLSX.utils.sheet_to_json(sheet, { header: 1, raw: true, defval: '', blankrows: true });
    checkSheet(rows, name, fileName);
    const padding = new Array(start.c).fill('');
    const above = new Array(start.r).fill([]);
    return { name, dateBase, rows: [...above, ...rows.map((row) => [...padding, ...row.map(cellValue)])] };
  });
}

function cellValue(v) {
  if (typeof v === 'number') return Number.isFinite(v) ? v : '';
  if (typeof v === 'boolean') return v ? 'yes' : 'no';
  if (v instanceof Date) return v.toISOString().slice(0, 10);
  return v === null || v === undefined ? '' : unguarded(String(v).trim());
}

// Our CSV export (and careful spreadsheets) put an apostrophe before text that would otherwise
// run as a formula, and write a tag of digits as ="0042" to keep it text: the text itself is what
// they hold.
const unguarded = (text) => text.replace(/^'(?=[=+\-@\t\r])/, '').replace(/^="(\d+)"$/, '$1');

const blank = (row) => row.every((c) => c === '');

function withoutTrailingBlanks(sheet) {
  let end = sheet.rows.length;
  while (end > 0 && blank(sheet.rows[end - 1])) end--;
  return { ...sheet, rows: sheet.rows.slice(0, end) };
}

// { ok: true, sheets: [{ name, rows, dateBase }] } or { ok: false, error }: never throws. A file past
// one of the import's bounds (import_limits.js) is refused with the reason. `onProgress` hears
// { rows } now and then while a long CSV is read.
export async function readSpreadsheet(bytes, fileName = '', { onProgress = () => {} } = {}) {
  const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  if (data.length === 0) return { ok: false, error: `"${fileName}" is empty.` };
  const refusal = refusalBeforeReading(data, fileName, { isZip: isZip(data) });
  if (refusal) return { ok: false, error: refusal };
  try {
    const workbook = isZip(data) || isOldExcel(data);
    const sheets = workbook ? await readWorkbook(data, fileName) : await readCsv(data, fileName, onProgress);
    const withRows = sheets.map(withoutTrailingBlanks).filter((s) => s.rows.length);
    if (!withRows.length) return { ok: false, error: `"${fileName}" has no rows to import.` };
    return { ok: true, sheets: withRows };
  } catch (e) {
    if (e instanceof LimitReached) return { ok: false, error: e.message };
    const kind = /\.(xlsx|ods|xls)$/i.test(fileName) ? 'spreadsheet' : 'file';
    return { ok: false, error: `The ${kind} "${fileName}" could not be read: ${(e && e.message) || e}` };
  }
}
