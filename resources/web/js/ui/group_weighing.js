// Weighing a group: the list a weigh head or stick reader gives (pasted, or its CSV file) is matched
// line by line to the animals by tag, and shown before anything is saved: each animal's new weight
// beside its last one and the gain a day, the lines that match no animal, two, or one already
// weighed, and the weights the species-and-age check refuses or asks about. Weights with no tags
// are set beside the list of animals shown, in its order, for the farmer to see. The weighing is
// one change, undone in one step while nothing has changed since.
import { h, field, select } from './dom.js';
import { openDialog } from './dialog.js';
import { DateField } from './date_field.js';
import { listOptions } from '../rules/list_choices.js';
import { formatDate, daysBetween, readDate } from '../rules/dates.js';
import { animalLabel } from '../rules/tags.js';
import { lineProblem, matchWeighList } from '../rules/weigh_list.js';
import { weighingsOf } from '../core/farm_due.js';
import { gainText, kgText } from '../core/weight_lines.js';
import { isOnRegister } from '../rules/schema.js';
import { weightCheck } from '../rules/weight_checks.js';
import { openSeveralAnimalsForm } from './several_animals_form.js';

export function openGroupWeighing(app, { groupId = '', animalIds = null } = {}) {
  const farm = app.farm;
  const state = { entries: [] };
  const group = select(listOptions(farm.doc.groups, 'All animals on the farm'), groupId, { name: 'groupId' });
  const date = new DateField({ name: 'date', value: farm.today, today: farm.today });
  const readings = h('textarea', { name: 'readings', rows: 5, autofocus: true,
    placeholder: 'e.g. 826 012345600013<tab>31.5, one line a lamb; or weights only: 412 398,5 405 …' });
  const file = h('input', { type: 'file', accept: '.csv,.txt,.tsv,text/csv,text/plain', 'aria-label': 'Scale file' });
  const asked = h('input', { type: 'checkbox', name: 'keepAsked' });
  const preview = h('div.weigh-preview');
  const draw = () => {
    state.entries = previewEntries(farm, pick(farm, group.value, animalIds), readings.value, date.reading().iso);
    preview.replaceChildren(...previewParts(farm, state.entries, readings.value, asked).filter(Boolean),
      addUnknownButton(app, state.entries) || '');
  };
  group.addEventListener('change', draw);
  readings.addEventListener('input', draw);
  date.input.addEventListener('input', draw);
  file.addEventListener('change', async () => {
    if (!file.files[0]) return;
    readings.value = await file.files[0].text();
    draw();
  });
  // Animals added meanwhile ("Add them as new animals…") are matched at once.
  const stopListening = farm.onChange(() => draw());
  draw();
  openDialog({
    onClosed: stopListening,
    title: 'Weigh a group',
    wide: true,
    submitLabel: 'Record weights',
    body: [h('div.row', animalIds ? h('p.static', `${animalIds.length} chosen animals`) : field('Group', group),
      date.labelled('Date')),
      field('The scale\'s list', readings,
        'Paste or type one line an animal: its tag (electronic, official or management) and its weight, ' +
        'with a date and time if the scale gives them; or weights only, in the order of the list below'),
      h('div.field', h('label', 'Or open the file a weigh head or stick reader exported: ', file)),
      preview],
    onSubmit: () => saveWeighing(app, date, state.entries, asked.checked),
  });
}

// The animals a weighing with no tags goes by, in the order shown beside the weights.
function pick(farm, groupId, animalIds) {
  const tagOf = (a) => a.managementTag || a.officialTag || a.electronicTag || '';
  const byTag = (a, b) => tagOf(a).localeCompare(tagOf(b), undefined, { numeric: true });
  const animals = animalIds ? animalIds.map((id) => farm.animal(id)).filter(Boolean)
    : farm.doc.animals.filter((a) => isOnRegister(a) && a.onFarm !== false && (!groupId || a.groupId === groupId));
  return animals.sort(byTag);
}

// One entry a line: { line, text, animal, kg, day, problem, question, last, gain }. `problem`
// keeps the line from being recorded; `question` asks before it is.
function previewEntries(farm, listed, text, dayIso) {
  const match = matchWeighList(text, farm.doc.animals);
  const lines = match.bareWeights
    ? match.bareWeights.map((kg, i) => ({ line: i + 1, text: String(kg), tags: [], kg, status: 'matched',
      animal: listed[i] || null, byPlace: true }))
    : match.lines;
  return lines.map((l) => entryOf(farm, l, dayIso));
}

function entryOf(farm, l, dayIso) {
  const entry = { ...l, problem: l.byPlace && !l.animal ? 'More weights than animals in the list.' : lineProblem(l) };
  const day = l.date ? readDate(l.date, { today: farm.today }) : { ok: true, iso: dayIso };
  if (!day.ok) entry.problem = entry.problem || day.error;
  entry.day = day.iso || dayIso;
  if (entry.problem || !entry.animal) return entry;
  const a = entry.animal;
  const check = weightCheck(l.kg, { species: a.species, birthDate: a.birthDate, onIso: entry.day,
    label: animalLabel(a) });
  const unfit = entry.day ? farm.recordLifeProblems({ type: 'weight', date: entry.day }, [a.id]) : [];
  entry.problem = check.refusal || unfit[0] || null;
  entry.question = check.question;
  return { ...entry, ...gainSinceLast(farm, a, l.kg, entry.day) };
}

// The animal's weighing before this one and the gain a day since it.
function gainSinceLast(farm, animal, kg, day) {
  const last = weighingsOf(farm, animal.id).filter((w) => !day || w.date < day).at(-1) || null;
  const days = last && day ? daysBetween(last.date, day) : 0;
  return { last, gain: days > 0 ? (kg - last.kg) / days : null };
}

function previewParts(farm, entries, text, asked) {
  if (!String(text).trim()) return [h('p.muted', 'Nothing pasted yet.')];
  const good = entries.filter((e) => !e.problem);
  const bad = entries.filter((e) => e.problem);
  const questions = good.filter((e) => e.question);
  const byPlace = entries.some((e) => e.byPlace);
  return [
    // Only the count is spoken as it changes, not a table of hundreds of lines at every key.
    h('p.weigh-summary', { role: 'status' },
      `${good.length} of ${entries.length} line${entries.length === 1 ? '' : 's'} to record` +
      `${bad.length ? `; ${bad.length} not recorded (listed below)` : ''}.`),
    byPlace ? h('p.notice.warn', 'These weights have no tags: each is given to the animal beside it below, ' +
      'in the order of this list. Check the order before recording.') : null,
    bad.length ? problemTable(bad) : null,
    questions.length ? h('div.weigh-questions', h('h3', 'Unlikely weights'),
      h('ul', questions.map((e) => h('li', e.question))),
      h('label', asked, ' Record these weights as they are')) : null,
    good.length ? h('h3', 'To record') : null,
    good.length ? weightTable(good) : null,
  ];
}

// The tags that no animal has, offered to "Add several" (the farm's own form, with its checks).
function addUnknownButton(app, entries) {
  const unknown = [...new Set(entries.filter((e) => e.status === 'unknown').map((e) => e.tags[0]))];
  if (!unknown.length) return null;
  return h('button.add-unknown', { type: 'button', onclick: () => openSeveralAnimalsForm(app, { tags: unknown }) },
    `Add the ${unknown.length} tag${unknown.length === 1 ? '' : 's'} not found as new animals…`);
}

function problemTable(bad) {
  return h('div.weigh-problems', h('h3', 'Lines not recorded'),
    h('table.plain.weigh-problem-lines',
      h('thead', h('tr', h('th', 'Line'), h('th', 'As read'), h('th', 'Why'))),
      h('tbody', bad.map((e) => h('tr', h('td', String(e.line)), h('td', e.text), h('td', e.problem))))));
}

function weightTable(good) {
  return h('table.plain.weigh-lines',
    h('thead', h('tr', h('th', 'Animal'), h('th', 'New weight (kg)'), h('th', 'Last weight'),
      h('th', 'Gain (kg a day)'))),
    h('tbody', good.map((e) => h('tr', h('td', animalLabel(e.animal)), h('td', kgText(e.kg)),
      h('td', e.last ? `${kgText(e.last.kg)} kg, ${formatDate(e.last.date)}` : '—'),
      h('td', e.gain === null ? '' : gainText(e.gain))))));
}

// One weight record per animal weighed, all in one change (one save, one undo).
function saveWeighing(app, date, entries, keepAsked) {
  const problems = [];
  const day = date.read(problems, 'date', { required: true });
  const good = entries.filter((e) => !e.problem);
  if (!good.length) problems.push('No line of the list can be recorded: give at least one tag and weight.');
  if (good.some((e) => e.question) && !keepAsked) {
    problems.push('Some weights are unlikely (listed under "Unlikely weights"): correct them, or tick ' +
      '"Record these weights as they are".');
  }
  if (problems.length) return problems;
  const result = app.farm.addRecords({ type: 'weight', date: day, notes: '' }, good.map((e) => e.animal.id), [],
    (id, i) => ({ weightKg: good[i].kg, date: good[i].date ? good[i].day : day }));
  if (!result.ok) return result.errors;
  app.notifyWithUndo(`Weights recorded for ${good.length} animal${good.length === 1 ? '' : 's'}.`);
  return null;
}
