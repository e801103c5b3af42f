// How much of a spreadsheet an import reads. A herd register or a medicine book is far inside each
// bound; a file past one is refused with the reason, before it can hold the page for minutes or
// grow it to gigabytes (a zip "bomb" of a workbook, a workbook holding one enormous text).
export const IMPORT_LIMITS = Object.freeze({
  fileBytes: 50 * 1024 * 1024,
  // The parts of a workbook, uncompressed, against the file's size: a workbook's XML compresses
  // well, but not a hundredfold.
  expansion: 100,
  rows: 100000,
  // Excel's own bound on one cell.
  cellCharacters: 32767,
  // How long reading may take before it is stopped.
  seconds: 60,
});

const MB = 1024 * 1024;
const megabytes = (n) => `${Math.round(n / MB)} MB`;
const count = (n) => n.toLocaleString('en-GB');

export const limitMessages = {
  fileTooLarge: (fileName, size) => `"${fileName}" is ${megabytes(size)}: a spreadsheet of more than ` +
    `${megabytes(IMPORT_LIMITS.fileBytes)} is not imported. Save the rows you need in a smaller file.`,
  expandsTooFar: (fileName) => `"${fileName}" holds far more than its size shows (over ` +
    `${IMPORT_LIMITS.expansion} times as much once unpacked), so it is not read. Save it again from your ` +
    'spreadsheet program and import that copy.',
  unreadableZip: (fileName) => `The spreadsheet "${fileName}" could not be read: its table of contents is broken.`,
  tooManyRows: (fileName, sheet) => `"${fileName}" has more than ${count(IMPORT_LIMITS.rows)} rows` +
    `${sheet ? ` on the sheet "${sheet}"` : ''}: reading stopped there. Import the rows in smaller files.`,
  cellTooLong: (fileName, row, column) => `"${fileName}" has a cell longer than ` +
    `${count(IMPORT_LIMITS.cellCharacters)} characters (row ${count(row)}, column ${column}): reading stopped there.`,
  tookTooLong: (fileName) => `Reading "${fileName}" took longer than ${IMPORT_LIMITS.seconds} seconds and was ` +
    'stopped. Import the rows in smaller files.',
};

// A refusal that the reader throws to stop at once; its message is the one the farmer sees.
export class LimitReached extends Error {}

const EOCD_SIGNATURE = 0x06054b50;
const CENTRAL_SIGNATURE = 0x02014b50;
const EOCD_SIZE = 22;
const CENTRAL_SIZE = 46;
const UNKNOWN_SIZE = 0xffffffff;

function endOfCentralDirectory(view) {
  const earliest = Math.max(0, view.byteLength - EOCD_SIZE - 0xffff);
  for (let at = view.byteLength - EOCD_SIZE; at >= earliest; at--) {
    if (view.getUint32(at, true) === EOCD_SIGNATURE) return at;
  }
  return -1;
}

// The uncompressed size of every part of a zip, as its central directory declares them, read
// without unpacking anything; Infinity when a part's size is not declared there (a zip64 part,
// far past any bound here), null when the directory cannot be read.
export function declaredUnpackedSize(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const end = endOfCentralDirectory(view);
  if (end < 0) return null;
  const entries = view.getUint16(end + 10, true);
  let at = view.getUint32(end + 16, true);
  let total = 0;
  for (let i = 0; i < entries; i++) {
    if (at + CENTRAL_SIZE > view.byteLength || view.getUint32(at, true) !== CENTRAL_SIGNATURE) return null;
    const size = view.getUint32(at + 24, true);
    if (size === UNKNOWN_SIZE) return Infinity;
    total += size;
    at += CENTRAL_SIZE + view.getUint16(at + 28, true) + view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
  }
  return total;
}

// Why a file of these bytes is not read at all, or null: its size, and for a zip workbook what its
// parts declare.
export function refusalBeforeReading(bytes, fileName, { isZip }) {
  if (bytes.length > IMPORT_LIMITS.fileBytes) return limitMessages.fileTooLarge(fileName, bytes.length);
  if (!isZip) return null;
  const unpacked = declaredUnpackedSize(bytes);
  if (unpacked === null) return limitMessages.unreadableZip(fileName);
  return unpacked > bytes.length * IMPORT_LIMITS.expansion ? limitMessages.expandsTooFar(fileName) : null;
}

const columnName = (index) => {
  let name = '';
  for (let n = index + 1; n > 0; n = Math.floor((n - 1) / 26)) name = String.fromCharCode(65 + ((n - 1) % 26)) + name;
  return name;
};

// Throws LimitReached at the first cell of `row` (0-based `rowIndex`) past the length bound.
export function checkCells(row, rowIndex, fileName) {
  for (let i = 0; i < row.length; i++) {
    const cell = row[i];
    if (typeof cell === 'string' && cell.length > IMPORT_LIMITS.cellCharacters) {
      throw new LimitReached(limitMessages.cellTooLong(fileName, rowIndex + 1, columnName(i)));
    }
  }
}
