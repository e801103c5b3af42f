// Printed documents are whole HTML pages that the shell renders on its own, with the print style
// sheet by relative path (the shell resolves it to the application's files). Every value is
// escaped, and each document carries a content policy of its own: whatever a farm document or
// a restored back-up holds, a print runs no script and loads nothing from outside.
import { formatDate } from '../rules/dates.js';

const ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

// eslint-disable-next-line max-len -- the print GUI test reads this one-line literal from the source
export const PRINT_CONTENT_POLICY = "default-src 'none'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; base-uri 'none'; form-action 'none'";

// Standard base64 with its padding, nothing else: photo data is drawn only when it is that.
const BASE64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

export function escapeHtml(value) {
  return String(value ?? '').replace(/[&<>"']/g, (c) => ESCAPES[c]);
}

// More columns than this do not keep a readable width on an upright A4 page: such a table is
// printed across the page.
const UPRIGHT_COLUMNS = 9;

const printedColumns = (columns) => columns.filter((c) => c.print || c.printOnly);

export function isWideTable(columns) {
  return printedColumns(columns).length > UPRIGHT_COLUMNS;
}

export function printTable(columns, rows) {
  const shown = printedColumns(columns);
  const head = shown.map((c) => `<th>${escapeHtml(c.title)}</th>`).join('');
  const cellClass = (c) => (c.nowrap ? ' class="nw"' : c.lines ? ' class="lines"' : '');
  const cells = (row) => shown.map((c) => `<td${cellClass(c)}>${escapeHtml(c.value(row))}</td>`).join('');
  const body = rows.map((row) => `<tr>${cells(row)}</tr>`).join('\n');
  return `<table><thead><tr>${head}</tr></thead><tbody>\n${body}\n</tbody></table>`;
}

// `farm` is the document's farm details; `body` is already escaped HTML.
export function printDocument({ title, farm, printedOn, body, subtitle = '' }) {
  const holding = [farm.name, farm.holdingNumber && `Holding ${farm.holdingNumber}`,
    farm.keeper && `Keeper ${farm.keeper}`].filter(Boolean).map(escapeHtml).join(' · ');
  const header = `<header class="print-head"><div class="farm">${holding}</div>` +
    `<div class="printed">Printed ${escapeHtml(formatDate(printedOn))}</div></header>`;
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="${escapeHtml(PRINT_CONTENT_POLICY)}">
<title>${escapeHtml(title)}</title>
<link rel="stylesheet" href="css/print.css">
</head>
<body>
${header}
<h1>${escapeHtml(title)}</h1>
${subtitle ? `<p class="subtitle">${escapeHtml(subtitle)}</p>` : ''}
${body}
</body>
</html>
`;
}

export function definitionList(pairs) {
  return `<dl class="card">${pairs.filter(([, v]) => v !== '' && v !== null && v !== undefined)
    .map(([k, v]) => `<dt>${escapeHtml(k)}</dt><dd>${escapeHtml(v)}</dd>`).join('')}</dl>`;
}

export function isBase64(data) {
  return typeof data === 'string' && data.length > 0 && BASE64.test(data);
}

// The pictures of a printed card, from each photo's JPEG data in base64; data that is anything
// else is left out.
export function printPhotos(jpegData) {
  return jpegData.filter(isBase64)
    .map((data) => `<img src="data:image/jpeg;base64,${escapeHtml(data)}" alt="">`).join('');
}
