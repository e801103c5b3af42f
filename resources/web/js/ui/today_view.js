// The screen the app opens on: the farm's counts, what falls due (overdue, today, the coming
// days) with "Done" and "Dismiss" kept in the document, and the last records made. Every line
// leads to the animal or the list it is about.
import { h, linkButton } from './dom.js';
import { formatDate } from '../rules/dates.js';
import { animalLabel } from '../rules/tags.js';
import { groupDueItems, dueSettings } from '../rules/due.js';
import { AGE_BANDS } from '../rules/farm_counts.js';
import { RECORD_LABELS, recordSummary } from '../rules/records.js';
import { dueLinesOf, dueOf } from '../core/farm_due.js';
import { todayFigures } from '../core/today_figures.js';
import { markDue } from '../core/due_state.js';
import { doneWithDue } from './due_done.js';
import { dueColumns, dueWhat, dueWhen } from '../core/due_lines.js';
import { forPrint, recordNames } from '../core/lists.js';
import { batchLabel, daysBelowZero } from '../rules/batches.js';
import { escapeHtml, printTable } from '../core/print_html.js';
import { openGroupWeighing } from './group_weighing.js';
import { untaggedAnimals, untaggedSummary } from '../rules/id_deadlines.js';
import { isOnRegister } from '../rules/schema.js';

// A section shows this many lines until asked for all: the screen stays quick to read and to
// draw however large the farm is.
const SECTION_LINES = 20;
const SECTIONS = [['overdue', 'Overdue'], ['today', 'Today'], ['coming', 'Coming days']];

function showRegisterOf(app, species) {
  Object.assign(app.state.filters, { species, status: 'active', groupId: '', inWithdrawal: false, untagged: false });
  app.show('register');
}

// The heading says head, not animals, once batches or litters counted on their dams are among them.
function countsHeading(counts, counted) {
  const n = counts.total.total;
  if (!counted) return `On the register now: ${n} animal${n === 1 ? '' : 's'}`;
  return `On the farm now: ${n} head, ${counted} of them in batches and litters`;
}

// Batches whose records leave a day below nought are left out of the counts until mended: said.
function batchConflicts(app) {
  const farm = app.farm;
  const wrong = (farm.doc.batches || []).filter((b) => !b.enteredInError &&
    daysBelowZero(farm.doc.batchRecords, b.id).length);
  if (!wrong.length) return null;
  return h('p.conflict', `Conflict: the records of ${wrong.map((b) => `batch ${batchLabel(b)}`).join(', ')} ` +
    'leave it below nought on some day, so it is not counted here. ',
  linkButton('Mend it under Batches', () => app.show('batches')));
}

// The animals still without their official tag, with the next deadline: never out of sight.
function untaggedLine(app) {
  const farm = app.farm;
  const { count, overdue, nextDeadline } = untaggedSummary(untaggedAnimals(farm.doc.animals, farm.doc.settings,
    isOnRegister), farm.today);
  if (!count) return null;
  const show = () => {
    Object.assign(app.state.filters, { species: '', status: 'active', groupId: '', inWithdrawal: false,
      untagged: true });
    app.show('register');
  };
  const bits = [overdue ? `${overdue} overdue` : '', nextDeadline ? `next deadline ${formatDate(nextDeadline)}` : '']
    .filter(Boolean);
  return h('p.today-untagged', linkButton(`${count} animal${count === 1 ? '' : 's'} without an official tag`, show),
    bits.length ? ` · ${bits.join(' · ')}` : '');
}

function countsPanel(app, counts, counted) {
  const cell = (n) => h('td.num', n ? String(n) : '–');
  const row = (r, isTotal) => h(`tr${isTotal ? '.total' : ''}`,
    h('th', { scope: 'row' }, isTotal ? r.species
      : h('button.link', { type: 'button', onclick: () => showRegisterOf(app, r.species) }, r.species)),
    h('td.num', String(r.total)), cell(r.sex.female), cell(r.sex.male), cell(r.sex.unknown),
    AGE_BANDS.map((b) => cell(r.age[b.key])),
    h('td.num', r.withdrawal ? linkButton(String(r.withdrawal), () => app.show('withdrawal')) : '–'));
  return h('section.panel.today-counts',
    h('h2', countsHeading(counts, counted),
      counts.total.withdrawal ? h('span.muted', ` · ${counts.total.withdrawal} in withdrawal`) : null),
    batchConflicts(app),
    untaggedLine(app),
    counts.rows.length ? h('table.plain.counts',
      h('thead', h('tr', h('th', 'Species'), ['All', 'Female', 'Male', 'Sex?'].map((t) => h('th.num', t)),
        AGE_BANDS.map((b) => h('th.num', b.label)), h('th.num', 'In withdrawal'))),
      h('tbody', counts.rows.map((r) => row(r, false)), counts.rows.length > 1 ? row(counts.total, true) : null))
      : h('p.empty', 'No animals on the register yet. Add them under “Register”.'));
}

function whoButton(app, line) {
  // A cabinet batch is about no animal: its line leads to the cabinet.
  if (!line.items[0].animalId) return linkButton('Medicine cabinet', () => app.show('cabinet'));
  if (line.items.length === 1) {
    const a = app.farm.animal(line.items[0].animalId);
    return h('button.link', { type: 'button', onclick: () => app.show('animal', { animalId: a.id }) }, animalLabel(a));
  }
  return linkButton(`${line.items.length} animals`, () => app.show('due', { group: line.group }));
}

function dueLine(app, line) {
  return h(`li.due-line.${line.when}`, { dataset: { group: line.group } },
    h('span.due-when', dueWhen(line, app.farm.today)),
    h('span.due-what', dueWhat(line)),
    h('span.due-who', whoButton(app, line)),
    h('span.due-actions',
      h('button', { type: 'button', onclick: () => doneWithDue(app, line.items) }, 'Done'),
      h('button.link', { type: 'button', onclick: () => markDue(app.farm, line.items, 'dismissed') }, 'Dismiss')));
}

function sectionLines(app, title, list) {
  const shown = app.state.todayAll === title ? list : list.slice(0, SECTION_LINES);
  return [
    h('ul.due-list', shown.map((l) => dueLine(app, l))),
    shown.length < list.length ? h('button.link.more', { type: 'button', onclick: () => {
      app.state.todayAll = title;
      app.render();
    } }, `Show all ${list.length}`) : null,
  ];
}

function duePanel(app, lines) {
  const ahead = dueSettings(app.farm.doc.settings).dueAheadDays;
  const sections = SECTIONS.map(([when, title]) => [title, lines.filter((l) => l.when === when)])
    .filter(([, list]) => list.length);
  return h('section.panel.today-due',
    h('h2', 'What falls due'),
    sections.length
      ? sections.map(([title, list]) => [h('h3', `${title} (${list.length})`), sectionLines(app, title, list)])
      : h('p.empty', `Nothing falls due in the next ${ahead} days, and nothing is overdue.`));
}

function recentPanel(app, recent) {
  const farm = app.farm;
  return h('section.panel.today-recent',
    h('h2', 'Last records made'),
    recent.length ? h('ul.recent-list', recent.map((r) => h('li',
      h('span.muted', formatDate(r.date)), ' ',
      linkButton(animalLabel(farm.animal(r.animalId) || {}), () => app.show('animal', { animalId: r.animalId })),
      ` ${RECORD_LABELS[r.type] || r.type}: `, recordSummary(r, recordNames(farm, r)))))
      : h('p.empty', 'No records yet.'));
}

export function todayView(app, el) {
  const farm = app.farm;
  const items = dueOf(farm);
  const lines = dueLinesOf(farm);
  const { counts, counted, recent } = todayFigures(farm);
  el.append(
    h('div.toolbar',
      h('h1', 'Today'), h('span.count', formatDate(farm.today)),
      h('div.actions',
        h('button', { type: 'button', onclick: () => app.exportList('due', items) }, 'Export CSV'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    h('div.today', duePanel(app, lines), countsPanel(app, counts, counted), recentPanel(app, recent)));
  return {
    // Of the farm's details only the holding number bears on Today (through what falls due): a
    // new keeper's name must not redraw a large farm's counts.
    unchangedByFarmDetails: () => dueOf(farm) === items,
    printDocument: () => app.printHtml(`Today on the farm, ${formatDate(farm.today)}`,
      printToday(farm, items, counts, recent)),
  };
}

function printToday(farm, items, counts, recent) {
  const recentLine = (r) => `${formatDate(r.date)} ${animalLabel(farm.animal(r.animalId) || {})} ` +
    `${RECORD_LABELS[r.type] || r.type}: ${recordSummary(r, recordNames(farm, r))}`;
  const due = items.length ? printTable(forPrint(dueColumns(farm)), items) : '<p>Nothing falls due.</p>';
  return `<h2>What falls due</h2>${due}` +
    `<h2>On the register now</h2>${printTable(countColumns(), [...counts.rows, counts.total])}` +
    `<h2>Last records made</h2><ul>${recent.map((r) => `<li>${escapeHtml(recentLine(r))}</li>`).join('')}</ul>`;
}

function countColumns() {
  return [
    { title: 'Species', value: (r) => r.species, print: true },
    { title: 'All', value: (r) => r.total, print: true },
    { title: 'Female', value: (r) => r.sex.female, print: true },
    { title: 'Male', value: (r) => r.sex.male, print: true },
    ...AGE_BANDS.map((b) => ({ title: b.label, value: (r) => r.age[b.key], print: true })),
    { title: 'In withdrawal', value: (r) => r.withdrawal, print: true },
  ];
}

// The animals of one line of Today, each with its own "Done" and "Dismiss".
export function dueListView(app, el, { group }) {
  const farm = app.farm;
  const items = dueOf(farm).filter((i) => i.group === group);
  const [line] = groupDueItems(items);
  el.append(
    h('div.toolbar',
      h('button.link', { type: 'button', onclick: () => app.show('today') }, '← Today'),
      h('h1', line ? dueWhat(line) : 'Nothing left to do here'),
      line ? h('span.count', `${items.length} animal${items.length === 1 ? '' : 's'} · ${dueWhen(line, farm.today)}`)
        : null,
      h('div.actions',
        line && line.kind === 'weigh' ? h('button.primary', { type: 'button',
          onclick: () => openGroupWeighing(app, { animalIds: items.map((i) => i.animalId) }) }, 'Weigh them…') : null,
        line ? h('button', { type: 'button', onclick: () => doneWithDue(app, items) }, 'All done') : null,
        h('button', { type: 'button', onclick: () => app.exportList('due', items) }, 'Export CSV'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    items.length ? h('section.panel', h('ul.due-list', items.map((i) => h(`li.due-line.${i.when}`,
      h('span.due-when', dueWhen(i, farm.today)),
      h('span.due-what', i.animalId
        ? linkButton(animalLabel(farm.animal(i.animalId)), () => app.show('animal', { animalId: i.animalId }))
        : dueWhat(i)),
      h('span.due-who', i.animalId ? farm.animal(i.animalId).species || ''
        : h('button.link', { type: 'button', onclick: () => app.show('cabinet') }, 'Medicine cabinet')),
      h('span.due-actions',
        h('button', { type: 'button', onclick: () => doneWithDue(app, [i]) }, 'Done'),
        h('button.link', { type: 'button', onclick: () => markDue(farm, [i], 'dismissed') }, 'Dismiss'))))))
      : h('p.empty', 'Every item of this line is done or dismissed.'));
  return {
    printDocument: () => app.printTable(line ? dueWhat(line) : 'Due', dueColumns(farm), items),
  };
}
