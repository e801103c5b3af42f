// Printed documents are whole HTML pages that the shell renders on its own, with the print style
// sheet by relative path (the shell resolves it to the application's files). Every text is escaped.
import { formatDate } from '../rules/dates.js';

const ESCAPES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

export function escapeHtml(value) {
  return String(value ?? '').replace(/[&<>"']/g, (c) => ESCAPES[c]);
}

export function printTable(columns, rows) {
  const shown = columns.filter((c) => c.print || c.printOnly);
  const head = shown.map((c) => `<th>${escapeHtml(c.title)}</th>`).join('');
  const cellClass = (c) => (c.nowrap ? ' class="nw"' : c.lines ? ' class="lines"' : '');
  const body = rows.map((row) => `<tr>${shown.map((c) => `<td${cellClass(c)}>${escapeHtml(c.value(row))}</td>`).join('')}</tr>`).join('\n');
  return `<table><thead><tr>${head}</tr></thead><tbody>\n${body}\n</tbody></table>`;
}

// `farm` is the document's farm details; `body` is already escaped HTML.
export function printDocument({ title, farm, printedOn, body, subtitle = '' }) {
  const holding = [farm.name, farm.holdingNumber && `Holding ${farm.holdingNumber}`, farm.keeper && `Keeper ${farm.keeper}`]
    .filter(Boolean).map(escapeHtml).join(' · ');
  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>${escapeHtml(title)}</title>
<link rel="stylesheet" href="css/print.css">
</head>
<body>
<header class="print-head"><div class="farm">${holding}</div><div class="printed">Printed ${escapeHtml(formatDate(printedOn))}</div></header>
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
