// The reports screen: choose a report and its day or period; every table can be printed and
// exported. Nothing is kept between showings: each drawing reads the document as it is now.
import { h, select, clear } from './dom.js';
import { isIsoDate } from '../rules/dates.js';
import { DateField } from './date_field.js';
import { yearPeriod } from '../rules/reports.js';
import { toCsv } from '../rules/csv.js';
import { escapeHtml, isWideTable, printTable } from '../core/print_html.js';
import { REPORTS, buildReport } from '../core/report_tables.js';
import { csvColumns, forPrint } from '../core/lists.js';
import { tableTitle } from '../rules/document_names.js';

// Long tables are drawn a part at a time as the farmer scrolls, so a big farm's year shows at once.
const FIRST_ROWS = 60;

function reportState(app) {
  if (!app.state.reports) {
    const today = app.farm.today;
    app.state.reports = { kind: 'inventory', date: today, period: `year:${today.slice(0, 4)}`, from: '', to: '' };
  }
  return app.state.reports;
}

export function periodOf(state, today) {
  if (state.period.startsWith('year:')) return yearPeriod(state.period.slice(5));
  const from = isIsoDate(state.from) ? state.from : `${today.slice(0, 4)}-01-01`;
  const to = isIsoDate(state.to) && state.to >= from ? state.to : today;
  return { from, to };
}

function periodChoices(today) {
  const year = Number(today.slice(0, 4));
  const years = [0, 1, 2, 3].map((back) => [`year:${year - back}`, `${year - back}${back ? '' : ' (this year)'}`]);
  return [...years, ['dates', 'Chosen dates…']];
}

const onScreen = (columns) => columns.filter((c) => !c.printOnly);
// The screen shows dates as the printed table does: the farm's way, with the year.
const shownColumns = (columns) => forPrint(onScreen(columns));

function tableElement(table) {
  const shown = shownColumns(table.columns);
  const body = h('tbody');
  const addRows = (from, to) => {
    for (const row of table.rows.slice(from, to)) {
      body.append(h('tr', shown.map((c) => h(`td${c.nowrap ? '.nw' : ''}`, String(c.value(row) ?? '')))));
    }
  };
  addRows(0, FIRST_ROWS);
  const el = h('table.plain.report-table', h('thead', h('tr', shown.map((c) => h('th', c.title)))), body);
  if (table.rows.length <= FIRST_ROWS) return { el, destroy() {} };
  let drawn = FIRST_ROWS;
  const more = h('p.muted.more-rows', `${table.rows.length - drawn} more rows below…`);
  const watcher = new IntersectionObserver((entries) => {
    if (!entries.some((e) => e.isIntersecting)) return;
    addRows(drawn, drawn + FIRST_ROWS);
    drawn += FIRST_ROWS;
    if (drawn >= table.rows.length) {
      watcher.disconnect();
      more.remove();
    } else {
      more.textContent = `${table.rows.length - drawn} more rows below…`;
    }
  });
  watcher.observe(more);
  return { el: h('div', el, more), destroy: () => watcher.disconnect() };
}

async function exportTable(app, report, table) {
  const csv = toCsv(csvColumns(table.columns), table.rows);
  const filename = `${app.documentName(tableTitle(report.title, table.name), report.period)}.csv`;
  const reply = await app.saveFile({ filename, content: csv });
  app.reportSaved(reply, `The ${table.name} table`);
}

function printReport(app, report) {
  const tableHtml = (t) => (t.rows.length ? printTable(forPrint(t.columns), t.rows) : '<p>None.</p>');
  return app.printHtml(report.title,
    report.tables.map((t) => `<h2>${escapeHtml(t.heading)}</h2>\n${tableHtml(t)}`).join('\n'), report.subtitle,
    report.period, { wide: report.tables.some((t) => isWideTable(t.columns)) });
}

export function reportsView(app, el) {
  const farm = app.farm;
  const state = reportState(app);
  let report = null;
  let parts = [];
  const kind = select(Object.entries(REPORTS).map(([k, r]) => [k, r.label]), state.kind,
    { 'aria-label': 'Report', id: 'report-kind' });
  // The day and the period's ends are typed like every other date, read the farm's way.
  const day = new DateField({ value: state.date, label: 'Day', today: farm.today });
  day.input.id = 'report-date';
  const period = select(periodChoices(farm.today), state.period, { 'aria-label': 'Period', id: 'report-period' });
  const from = new DateField({ value: state.from, label: 'From', today: farm.today });
  const to = new DateField({ value: state.to, label: 'To', today: farm.today });
  const dates = h('span.range', h('span.muted', 'From '), from.el, h('span.muted', ' to '), to.el);
  const purpose = h('p.muted.report-purpose');
  const output = h('div.report-output', { 'aria-live': 'polite' });

  const read = () => {
    Object.assign(state, { kind: kind.value, period: period.value, from: from.iso, to: to.iso });
    if (isIsoDate(day.iso)) state.date = day.iso;
    draw();
  };
  [kind, day.input, period, from.input, to.input].forEach((x) => x.addEventListener('change', read));

  function draw() {
    const chosen = REPORTS[state.kind] || REPORTS.inventory;
    day.el.hidden = chosen.needs !== 'date';
    period.hidden = chosen.needs !== 'period';
    dates.hidden = chosen.needs !== 'period' || state.period !== 'dates';
    purpose.textContent = chosen.purpose;
    const params = chosen.needs === 'date' ? { date: state.date } : periodOf(state, farm.today);
    // A report of one day is named by that day, one of a period by the period.
    const covered = chosen.needs === 'date' ? { from: params.date, to: params.date } : params;
    report = { ...buildReport(farm, state.kind, params), period: covered };
    parts.forEach((p) => p.destroy());
    parts = [];
    clear(output).append(h('h2.report-title', report.title), h('p.subtitle', report.subtitle));
    for (const table of report.tables) {
      const part = tableElement(table);
      parts.push(part);
      output.append(
        h('div.report-head', h('h3', table.heading),
          h('button', { type: 'button', onclick: () => exportTable(app, report, table) }, 'Export CSV')),
        table.rows.length ? part.el : h('p.empty', 'Nothing in this report for the day or period chosen.'));
    }
  }


  el.append(
    h('div.toolbar',
      h('h1', 'Reports'),
      // Choosing a report only reads the records, so it stays in use while saving is off.
      h('div.filters', { 'data-reads': '' }, kind, day.el, period, dates),
      h('div.actions', h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    purpose,
    output);
  draw();
  return {
    refresh: draw,
    printDocument: () => printReport(app, report),
    destroy: () => parts.forEach((p) => p.destroy()),
  };
}
