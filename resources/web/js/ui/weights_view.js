// Weights and gains: an animal's weighings with the gain between each and a chart; the weights
// screen for a group (its gain over a period and the spread of its weights). Weighing a group is
// group_weighing.js.
import { appendChildren, h, select } from './dom.js';
import { DateField } from './date_field.js';
import { listOptions } from '../rules/list_choices.js';
import { weightChart, distributionChart } from './charts.js';
import { formatDate } from '../rules/dates.js';
import { animalLabel } from '../rules/tags.js';
import {
  gainBetweenWeighingDays, gainOver, gainsBetweenWeighings, groupWeighingDays, weightBands,
} from '../rules/gains.js';
import { openGroupWeighing } from './group_weighing.js';
import { weighingsOf } from '../core/farm_due.js';
import { gainText, kgText, weightColumns, weightRows, weightRowsGain } from '../core/weight_lines.js';
import { escapeHtml, printTable } from '../core/print_html.js';
import { forPrint } from '../core/lists.js';

// The weights part of an animal's card, or null when it was never weighed.
export function weightSection(app, animal) {
  const list = weighingsOf(app.farm, animal.id);
  if (!list.length) return null;
  const gains = gainsBetweenWeighings(list);
  const overall = gainOver(list);
  return h('section.weights',
    h('h2', 'Weights'),
    overall ? h('p', `Gain over all weighings: ${gainText(overall.kgPerDay)} kg a day, ` +
      `${formatDate(overall.from)} to ${formatDate(overall.to)} (${overall.days} days).`) : null,
    list.length > 1 ? weightChart(list) : null,
    h('table.plain.weighings',
      h('thead', h('tr', h('th', 'Date'), h('th', 'Weight (kg)'), h('th', 'Days since the one before'),
        h('th', 'Gain (kg a day)'))),
      h('tbody', list.map((w, i) => h('tr',
        h('td', formatDate(w.date), w.atBirth ? ' (at birth)' : ''), h('td', kgText(w.kg)),
        h('td', i ? String(gains[i - 1].days) : ''), h('td', i ? gainClass(gains[i - 1].kgPerDay) : ''))))));
}

function gainClass(g) {
  return h(`span.${g < 0 ? 'gain-down' : 'gain-up'}`, gainText(g));
}

export function weightSectionHtml(app, animal) {
  const list = weighingsOf(app.farm, animal.id);
  if (!list.length) return '';
  const gains = gainsBetweenWeighings(list);
  const rows = list.map((w, i) => ({ w, g: i ? gains[i - 1] : null }));
  return `<h2>Weights</h2>${printTable(forPrint([
    { title: 'Date', print: true, nowrap: true, date: true, value: (r) => r.w.date },
    { title: 'Weight (kg)', print: true, value: (r) => kgText(r.w.kg) },
    { title: 'Days', print: true, value: (r) => (r.g ? r.g.days : '') },
    { title: 'Gain (kg a day)', print: true, value: (r) => (r.g ? gainText(r.g.kgPerDay) : '') },
  ]), rows)}`;
}

function gainPanels(state, gain, bands) {
  return h('div.two-panels',
    h('section.panel',
      h('h2', 'Daily live-weight gain'),
      h('p', gain.animals ? `${gainText(gain.kgPerDay)} kg a day on average over ${gain.animals} ` +
        `animal${gain.animals === 1 ? '' : 's'} (from ${gainText(gain.min)} to ${gainText(gain.max)})`
        : 'No animal has two weighings in this period.'),
      h('p.muted', periodText(state))),
    h('section.panel', h('h2', 'Last weights'), bands.length ? distributionChart(bands) : null));
}

const WEIGHTS_HEADS = ['Animal', 'Species', 'Last weight (kg)', 'Weighed on', 'Gain since the one before',
  'Gain over the period'];

function weightsTable(app, rows) {
  if (!rows.length) {
    return h('p.empty',
      'No weights yet. Weigh a group with “Weigh a group…”, or record a weight on an animal\'s card.');
  }
  const open = (r) => app.show('animal', { animalId: r.animal.id });
  return h('table.plain.weights-table',
    h('thead', h('tr', WEIGHTS_HEADS.map((t) => h('th', t)))),
    h('tbody', rows.map((r) => h('tr',
      h('td', h('button.link', { type: 'button', onclick: () => open(r) }, animalLabel(r.animal))),
      h('td', r.animal.species || ''), h('td', kgText(r.summary.last)), h('td', formatDate(r.summary.lastDate)),
      h('td', gainText(r.summary.gain)), h('td', gainText(r.period && r.period.kgPerDay))))));
}

export function weightsView(app, el) {
  const farm = app.farm;
  const state = (app.state.weights = app.state.weights || { groupId: '', from: '', to: '' });
  const group = select(listOptions(farm.doc.groups, 'All animals on the register'), state.groupId,
    { 'aria-label': 'Group' });
  // The period's ends are typed like every date; a date that cannot be read leaves the period as
  // it was (the box says why), and an emptied end means from the first or to the last weighing.
  const end = (key, label) => new DateField({ value: state[key], label, placeholder: 'any date', today: farm.today });
  const from = end('from', 'From');
  const to = end('to', 'To');
  const read = () => {
    const next = { groupId: group.value, from: state.from, to: state.to };
    for (const [key, box] of [['from', from], ['to', to]]) {
      const r = box.reading();
      if (r.ok) next[key] = r.iso;
    }
    if (next.groupId === state.groupId && next.from === state.from && next.to === state.to) return;
    Object.assign(state, next);
    app.render();
  };
  group.addEventListener('change', read);
  for (const box of [from, to]) {
    box.input.addEventListener('change', read);
    box.input.addEventListener('keydown', (e) => { if (e.key === 'Enter') read(); });
  }
  const rows = weightRows(farm, state);
  const gain = weightRowsGain(rows, state);
  appendChildren(el,
    h('div.toolbar',
      h('h1', 'Weights'),
      h('div.filters', group, h('span.range', h('span.muted', 'Gain from '), from.el, h('span.muted', ' to '), to.el)),
      h('span.count', `${rows.length} animal${rows.length === 1 ? '' : 's'} weighed`),
      h('div.actions',
        h('button.primary', { type: 'button', onclick: () => openGroupWeighing(app, { groupId: state.groupId }) },
          'Weigh a group…'),
        h('button', { type: 'button', onclick: () => app.exportList('weights', rows) }, 'Export CSV'),
        h('button', { type: 'button', onclick: () => app.printPage() }, 'Print'))),
    rows.length ? gainPanels(state, gain, weightBands(rows.map((r) => r.summary.last))) : null,
    rows.length ? weighingDaysPanel(app, rows.map((r) => r.list), state) : null,
    weightsTable(app, rows));
  return {
    printDocument: () => app.printHtml('Weights and gains',
      `<p>${escapeHtml(gain.animals
        ? `Mean daily live-weight gain ${gainText(gain.kgPerDay)} kg over ${gain.animals} animals. ` : '')}` +
      `${escapeHtml(periodText(state))}</p>` +
      printTable(forPrint(weightColumns()), rows),
    state.groupId ? farm.groupName(state.groupId) : 'All animals on the register'),
  };
}

// The group over time: its mean weight on each weighing day, the gain a day from each to the
// next, and the gain between two weighing days the farmer chooses.
function weighingDaysPanel(app, lists, state) {
  const days = groupWeighingDays(lists);
  if (!days.length) return null;
  const dayChoice = (key, fallback, label) => {
    const box = select(days.map((d) => [d.date, formatDate(d.date)]), state[key] || fallback, { 'aria-label': label });
    box.addEventListener('change', () => { state[key] = box.value; app.render(); });
    return box;
  };
  const first = dayChoice('firstDay', days[0].date, 'First weighing');
  const last = dayChoice('lastDay', days.at(-1).date, 'Second weighing');
  const between = gainBetweenWeighingDays(lists, first.value, last.value);
  return h('section.panel.weighing-days',
    h('h2', 'The group\'s weighings'),
    days.length > 1 ? weightChart(days, { label: 'Mean weight (kg)' }) : null,
    h('table.plain.weighing-days-table',
      h('thead', h('tr', h('th', 'Weighed on'), h('th', 'Animals'), h('th', 'Mean weight (kg)'),
        h('th', 'Gain since the weighing before (kg a day)'))),
      h('tbody', days.map((d) => h('tr', h('td', formatDate(d.date)), h('td', String(d.animals)),
        h('td', kgText(d.kg)), h('td', gainText(d.gain && d.gain.kgPerDay)))))),
    days.length > 1 ? h('p.weighing-days-gain', 'Gain from ', first, ' to ', last, ': ', between.animals
      ? `${gainText(between.kgPerDay)} kg a day over ${between.animals} animal${between.animals === 1 ? '' : 's'} ` +
        'weighed on both days.' : 'no animal was weighed on both days, the first before the second.') : null);
}

function periodText(state) {
  if (!state.from && !state.to) return 'Over all weighings.';
  const from = state.from ? formatDate(state.from) : 'the first weighing';
  return `From ${from} to ${state.to ? formatDate(state.to) : 'the last'}.`;
}
