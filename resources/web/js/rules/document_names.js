// The names proposed for a printed document and an exported file: what it is, whose it is, and
// the day or period it covers ("Medicine book - Hillhead Farm - 2026-01-05 to 2027-01-04"), so
// that a folder of them reads as a list and no print takes the last one's name.

// A slash would name a folder, a colon is the Mac's slash, and a name is one line.
const safe = (text) => String(text ?? '').replace(/\s*:\s*/g, ' - ').replace(/[/\\\r\n\t]+/g, '-')
  .replace(/\s+/g, ' ').trim();

// `period` is { from, to } in "YYYY-MM-DD" (either end may be empty: from the first record, up to
// `day`); without one the name carries `day`, the day the document was made.
export function documentName({ title, farmName = '', period = null, day = '' }) {
  const to = (period && period.to) || day;
  const span = period && (period.from || period.to)
    ? (period.from === to ? to : `${period.from || 'start'} to ${to}`) : day;
  return [title, farmName, span].map(safe).filter(Boolean).join(' - ');
}

// A report's table as a file: the report's title with the table's words it does not already say
// ("Movements and changes" and its "movement totals" become "Movements and changes totals").
export function tableTitle(reportTitle, tableName) {
  const stem = (word) => word.toLowerCase().replace(/s$/, '');
  const said = new Set(reportTitle.split(/\s+/).map(stem));
  const rest = String(tableName || '').split(/\s+/).filter((w) => w && !said.has(stem(w)));
  return [reportTitle, ...rest].join(' ');
}
