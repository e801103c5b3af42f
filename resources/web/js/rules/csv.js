// CSV for spreadsheets (RFC 4180: comma separated, CRLF line ends, fields quoted when needed).
// A text cell that starts with "=", "+", "-", "@", a tab or a carriage return would be run as a
// formula by a spreadsheet, so it gets a leading apostrophe: it then shows as the text it is.
// A column of identities (`text: true`, tags) keeps a value of digits only as text: written
// ="0042", which spreadsheets read as the text 0042, where 0042 alone would become the number 42.

const FORMULA_START = /^[=+\-@\t\r]/;

export function neutraliseFormula(text) {
  return FORMULA_START.test(text) ? `'${text}` : text;
}

const DIGITS = /^\d+$/;

export function csvCell(value, { asText = false } = {}) {
  if (value === null || value === undefined) return '';
  if (asText && DIGITS.test(String(value))) return `"=""${value}"""`;
  if (typeof value === 'number') return Number.isFinite(value) ? String(value) : '';
  if (typeof value === 'boolean') return value ? 'yes' : 'no';
  const text = neutraliseFormula(String(value));
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// columns: [{ title, value: (row) => cell }]. The byte-order mark lets spreadsheet programs
// read the file as UTF-8, so names with accents arrive intact.
export function toCsv(columns, rows) {
  const lines = [columns.map((c) => csvCell(c.title)).join(',')];
  for (const row of rows) lines.push(columns.map((c) => csvCell(c.value(row), { asText: c.text })).join(','));
  return '\uFEFF' + lines.join('\r\n') + '\r\n';
}
