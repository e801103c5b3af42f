// Weights and gains: an animal's weighings with the gain between each and a chart; the weights
// screen for a group (its gain over a period and the spread of its weights); and weighing a
// group as a list with one field per animal, filled by typing or pasting the scale's readings.
import { appendChildren, h, field, select } from './dom.js';
import { openDialog } from './dialog.js';
import { DateField } from './date_field.js';
import { listOptions } from '../rules/list_choices.js';
import { weightChart, distributionChart } from './charts.js';
import { formatDate } from '../rules/dates.js';
import { animalLabel } from '../rules/tags.js';
import { gainOver, gainsBetweenWeighings, parseScaleReadings, weightBands } from '../rules/gains.js';
import { newId } from '../rules/ids.js';
import { weighingsOf } from '../core/farm_due.js';
import { gainText, kgText, weightColumns, weightRows, weightRowsGain } from '../core/weight_lines.js';
import { isOnRegister } from '../rules/schema.js';
import { escapeHtml, printTable } from '../core/print_html.js';
import { forPrint } from '../core/lists.js';
import { weightCheck } from '../rules/weight_checks.js';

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

function periodText(state) {
  if (!state.from && !state.to) return 'Over all weighings.';
  const from = state.from ? formatDate(state.from) : 'the first weighing';
  return `From ${from} to ${state.to ? formatDate(state.to) : 'the last'}.`;
}

// One field per animal, in the order the animals go over the scale; readings typed or pasted
// into the box fill the fields in that order.
export function openGroupWeighing(app, { groupId = '', animalIds = null } = {}) {
  const farm = app.farm;
  const tagOf = (a) => a.managementTag || a.officialTag || '';
  const byTag = (a, b) => tagOf(a).localeCompare(tagOf(b), undefined, { numeric: true });
  const pick = (gid) => (animalIds ? animalIds.map((id) => farm.animal(id)).filter(Boolean)
    : farm.doc.animals.filter((a) => isOnRegister(a) && a.onFarm !== false && (!gid || a.groupId === gid))).sort(byTag);
  const group = select(listOptions(farm.doc.groups, 'All animals on the farm'), groupId, { name: 'groupId' });
  const date = new DateField({ name: 'date', value: farm.today, today: farm.today });
  const readings = h('textarea', { name: 'readings', rows: 3, autofocus: true, placeholder: 'e.g. 412 398,5 405 …' });
  const rowsBox = h('div.weigh-rows');
  const note = h('p.muted', { 'aria-live': 'polite' });
  let fields = [];
  const draw = () => {
    const animals = pick(group.value);
    rowsBox.replaceChildren(h('span.head', 'Animal'), h('span.head', 'Weight (kg)'), h('span.head', 'Last'));
    fields = animals.map((a) => {
      const input = h('input', {
        type: 'number', min: '0', step: 'any', inputmode: 'decimal', 'aria-label': `Weight of ${animalLabel(a)}`,
      });
      const last = weighingsOf(farm, a.id).slice(-1)[0];
      rowsBox.append(h('span', animalLabel(a)), input,
        h('span.muted', last ? `${kgText(last.kg)} kg, ${formatDate(last.date)}` : '—'));
      return { animal: a, input };
    });
    note.textContent = `${animals.length} animal${animals.length === 1 ? '' : 's'}`;
  };
  group.addEventListener('change', draw);
  readings.addEventListener('input', () => {
    const values = parseScaleReadings(readings.value);
    fields.forEach((f, i) => { f.input.value = i < values.length && values[i] !== null ? String(values[i]) : ''; });
    note.textContent = readingsNote(values, fields);
  });
  draw();
  openDialog({
    title: 'Weigh a group',
    wide: true,
    submitLabel: 'Record weights',
    body: [h('div.row', animalIds ? h('p.static', `${fields.length} chosen animals`) : field('Group', group),
      date.labelled('Date')),
      field('Scale readings, in the order of the list', readings,
        'Type or paste; spaces, commas or new lines between readings'),
      note, rowsBox],
    onSubmit: () => saveWeighing(app, date, fields),
  });
}

// How far the readings typed fill the list.
function readingsNote(values, fields) {
  const bad = values.filter((v) => v === null).length;
  return `${values.slice(0, fields.length).filter((v) => v !== null).length} of ${fields.length} filled` +
    (values.length > fields.length ? `; ${values.length - fields.length} reading(s) more than animals` : '') +
    (bad ? `; ${bad} not a number` : '');
}

// One weight record per animal weighed, sharing an event when there are several.
function saveWeighing(app, date, fields) {
  const problems = [];
  const day = date.read(problems, 'date', { required: true });
  const weighed = fields.filter((f) => f.input.value !== '');
  for (const f of weighed) {
    const { refusal } = weightCheck(f.input.value, { species: f.animal.species, label: animalLabel(f.animal) });
    if (refusal) problems.push(refusal);
  }
  if (!weighed.length) problems.push('Give at least one weight.');
  if (problems.length) return problems;
  const eventId = weighed.length > 1 ? newId('e') : undefined;
  for (const f of weighed) {
    const weight = { type: 'weight', date: day, notes: '', weightKg: Number(f.input.value) };
    app.farm.addRecords({ ...weight, ...(eventId ? { eventId } : {}) }, [f.animal.id]);
  }
  app.notify(`Weights recorded for ${weighed.length} animal${weighed.length === 1 ? '' : 's'}.`);
  return null;
}
