// Recording something that happened to one animal or to many at once. Each type has its own
// fields (record_type_fields.js). Sales, deaths for meat and moves off the farm ask before
// recording an animal that is still in withdrawal.
import { h, field, select, clear } from './dom.js';
import { askDialog, openDialog } from './dialog.js';
import { DateField } from './date_field.js';
import { AnimalPicker } from './animal_picker.js';
import { preparePhotos, pickFiles } from './photos.js';
import { storePhotos } from '../core/photo_files.js';
import { ADDED_RECORD_TYPES, RECORD_LABELS, alreadyGiven, futureDateProblems } from '../rules/records.js';
import { notClearOnLeaving, withdrawalWarning } from '../rules/withdrawal.js';
import { isNeverForFood, neverForFoodWords, sendsForFood } from '../rules/food_chain.js';
import { statusWords } from '../rules/withdrawal_words.js';
import { formatDate } from '../rules/dates.js';
import { animalLabel } from '../rules/tags.js';
import { confirmBatch } from './cabinet_picker.js';
import { isOnRegister } from '../rules/schema.js';
import { correctWeight } from '../core/corrections.js';
import { listOptions } from '../rules/list_choices.js';
import { typeFields } from './record_type_fields.js';
import { recordWeightChecks } from '../rules/weight_checks.js';
import { STATUS_LABELS } from '../rules/life.js';

const listed = (lines) => h('ul', lines.slice(0, 12).map((t) => h('li', t)),
  lines.length > 12 ? h('li', `…and ${lines.length - 12} more`) : null);

// Sales, deaths for meat and moves off the farm of animals still in withdrawal need the farmer's
// explicit say; Enter or Escape goes back to the form.
// Recorded anyway, each animal's record keeps what was not clear and until when (`kept`).
async function confirmWithdrawal(app, type, fields, animalIds, kept) {
  const lines = [];
  for (const id of animalIds) {
    const warning = withdrawalWarning({ type, ...fields }, app.farm.withdrawalOn(id, fields.date));
    // Meat of an animal never for food never reaches the food chain: only its milk can be asked.
    if (warning && isNeverForFood(app.farm.animal(id))) warning.meat = null;
    if (!warning || !(warning.meat || warning.milk || warning.eggs)) continue;
    const status = app.farm.withdrawalOn(id, fields.date);
    const parts = statusWords(status, app.farm.milkingMinutes().length, formatDate)
      .filter((w) => warning[w.split(' ')[0]]);
    lines.push(`${animalLabel(app.farm.animal(id))}: ${parts.join(', ')}`);
    kept.set(id, notClearOnLeaving(warning));
  }
  if (!lines.length) return true;
  const what = {
    sale: 'Record the sale anyway', death: 'Record the death for meat anyway', movement: 'Record the move off anyway',
  }[type];
  return askDialog({
    title: `${lines.length === 1 ? 'This animal is' : `${lines.length} animals are`} still in withdrawal on ` +
      formatDate(fields.date),
    message: listed(lines),
    safeLabel: 'Go back, record nothing',
    goLabel: what,
  });
}

// An animal out of the food chain for good sent towards it (sold or moved for slaughter, killed
// for meat) is asked about first; Enter or Escape goes back to the form.
async function confirmNeverForFood(app, type, fields, animalIds) {
  if (!sendsForFood({ type, ...fields })) return true;
  const out = animalIds.map((id) => app.farm.animal(id)).filter(isNeverForFood);
  if (!out.length) return true;
  return askDialog({
    title: `${out.length === 1 ? 'This animal is' : `${out.length} animals are`} never for food`,
    message: listed(out.map((a) => `${animalLabel(a)}: ${neverForFoodWords(a).replace(/^Never for food: /, '')}`)),
    safeLabel: 'Go back, record nothing',
    goLabel: type === 'death' ? 'Record the death for meat anyway' : 'Record it for slaughter anyway',
  });
}

// The same medicine on the same day for the same animals is asked about first: entered twice, it
// doubles the book; given twice, it is a matter for the vet.
async function confirmRepeat(app, fields, animalIds) {
  const twice = alreadyGiven(fields, (id) => app.farm.recordsByAnimal.get(id), animalIds);
  if (!twice.length) return true;
  const day = fields.date === app.farm.today ? 'today' : `on ${formatDate(fields.date)}`;
  const who = twice.length === 1
    ? `${animalLabel(app.farm.animal(twice[0]))} was` : `These ${twice.length} animals were`;
  return askDialog({
    title: `${who} given ${fields.medicine} ${day} already`,
    message: listed(twice.map((id) => animalLabel(app.farm.animal(id)))),
    safeLabel: 'Go back, record nothing',
    goLabel: 'Record it again',
  });
}

// Animals that have left the register (sold, dead, culled) get records only when the farmer says
// so: a treatment recorded on a sold animal by a stale selection is a wrong entry in the book.
async function confirmDeparted(app, type, animalIds) {
  const gone = animalIds.map((id) => app.farm.animal(id)).filter((a) => a && !isOnRegister(a));
  if (!gone.length) return true;
  const left = (a) => (STATUS_LABELS[a.status] || a.status).toLowerCase();
  const lines = gone.map((a) => `${animalLabel(a)}: ${a.enteredInError ? 'entered in error' : left(a)}` +
    (a.statusDate ? ` on ${formatDate(a.statusDate)}` : ''));
  return askDialog({
    title: `${gone.length === 1 ? 'This animal is' : `${gone.length} animals are`} no longer on the register`,
    message: listed(lines),
    safeLabel: 'Go back, record nothing',
    goLabel: `Record the ${RECORD_LABELS[type].toLowerCase()} for ${gone.length === 1 ? 'it' : 'them'} anyway`,
  });
}

function buildAnimalsField(farm, f, editing, record) {
  if (editing) return field('Animal', h('p.static', animalLabel(farm.animal(record.animalId) || {})));
  const label = h('label', { for: f.picker.input.id || (f.picker.input.id = 'record-animals') }, 'Animals ', f.count);
  return h('div.field', label, f.picker.el, farm.doc.groups.some((g) => !g.archived) ? f.groupAdd : null);
}

// The form's common fields (type, date, animals, notes, photos) around the type's own.
function buildRecordForm(farm, { type, animalIds, record, preset }) {
  const editing = !!record;
  const r = record || preset;
  const f = {
    editing, record, r,
    type: editing ? record.type : type,
    typeSelect: select(ADDED_RECORD_TYPES.map((t) => [t.type, t.label]), editing ? record.type : type,
      { name: 'type', disabled: editing }),
    date: new DateField({ name: 'date', value: r.date || farm.today, today: farm.today }),
    picker: new AnimalPicker({ farm, multiple: !editing, value: editing ? [record.animalId] : animalIds }),
    groupAdd: select(listOptions(farm.doc.groups, 'Add a whole group…'), '',
      { 'aria-label': 'Add every active animal of a group' }),
    count: h('span.muted', { 'aria-live': 'polite' }),
    notes: h('textarea', { name: 'notes', rows: 2 }, r.notes || ''),
    specific: h('div.type-fields'),
    pendingPhotos: [],
    photoNote: h('span.muted'),
    current: null,
  };
  // Opened for chosen animals, the form starts at the date: a few Tabs reach every field.
  if (!editing && animalIds.length) f.date.input.autofocus = true;
  f.addPhotos = h('button', { type: 'button' }, 'Add photos…');
  f.body = [
    h('div.row', field('Record', f.typeSelect), f.date.labelled('Date')),
    buildAnimalsField(farm, f, editing, record),
    f.specific,
    field('Notes', f.notes),
    editing ? null : h('div.buttons', f.addPhotos, f.photoNote),
  ];
  return f;
}

function refreshCount(f, ids) {
  f.count.textContent = ids.length > 1 ? `${ids.length} animals` : '';
}

// The type's own fields, drawn again when the type changes.
function refreshTypeFields(app, f) {
  f.type = f.typeSelect.value;
  const chosen = () => f.picker.value.map((id) => app.farm.animal(id)).filter(Boolean);
  f.current = typeFields(app, f.type, f.r, chosen, f.editing);
  clear(f.specific).append(...[f.current.el].flat());
  if (f.current.attach) f.current.attach(f.date);
}

async function addPendingPhotos(app, f) {
  const { photos: prepared, failed } = await preparePhotos(await pickFiles());
  // Written at once: the record that names them is saved only after its photos are on disk.
  const { photos, failed: unsaved } = await storePhotos(app.bridge, prepared);
  f.pendingPhotos.push(...photos);
  const n = f.pendingPhotos.length;
  f.photoNote.textContent = `${n} photo${n === 1 ? '' : 's'} to add` +
    (failed.length ? ` (not images: ${failed.join(', ')})` : '') +
    unsaved.map((u) => ` (${u.name} not saved: ${u.error})`).join('');
}

function bindRecordForm(app, f) {
  const farm = app.farm;
  f.groupAdd.addEventListener('change', () => {
    const ids = farm.doc.animals.filter((a) => isOnRegister(a) && a.groupId === f.groupAdd.value).map((a) => a.id);
    f.picker.set([...new Set([...f.picker.value, ...ids])]);
    f.groupAdd.value = '';
  });
  f.picker.onChange = (ids) => {
    refreshCount(f, ids);
    if (f.current && f.current.animalsChanged) f.current.animalsChanged();
  };
  refreshCount(f, f.picker.value);
  f.addPhotos.addEventListener('click', () => addPendingPhotos(app, f));
  f.typeSelect.addEventListener('change', () => refreshTypeFields(app, f));
  refreshTypeFields(app, f);
}

function chosenIds(f) {
  return f.editing ? [f.record.animalId] : f.picker.value;
}

function recordDraft(app, f) {
  return {
    key: () => ({ form: 'record', type: f.typeSelect.value, animalIds: f.picker.value,
      recordId: f.editing ? f.record.id : null }),
    label: () => {
      const ids = chosenIds(f);
      const who = ids.length === 1 ? animalLabel(app.farm.animal(ids[0]) || {})
        : ids.length ? `${ids.length} animals` : 'animals not chosen yet';
      return `a ${RECORD_LABELS[f.typeSelect.value].toLowerCase()} record for ${who}`;
    },
  };
}

// The record's fields as typed, with what keeps them from being recorded.
function readRecordForm(app, f, ids) {
  const problems = [];
  if (!ids.length) problems.push('Choose at least one animal.');
  const day = f.date.read(problems, 'date', { required: true });
  const specificFields = f.current.read(problems, day);
  if (f.type === 'note' && !f.notes.value.trim()) problems.push('Write the note.');
  problems.push(...futureDateProblems({ date: day, lastDoseDate: specificFields.lastDoseDate }, app.farm.today));
  const { young, perAnimal, ...rest } = specificFields;
  const fields = { type: f.type, date: day, notes: f.notes.value.trim(), ...rest };
  if (!problems.length) problems.push(...app.farm.recordLifeProblems(fields, ids, f.editing ? f.record.id : null));
  const named = ids.map((id) => app.farm.animal(id)).filter(Boolean).map((a) => ({ ...a, label: animalLabel(a) }));
  const weights = problems.length ? [] : recordWeightChecks(fields, named);
  problems.push(...weights.map((c) => c.refusal).filter(Boolean));
  const questions = weights.map((c) => c.question).filter(Boolean);
  return { problems, fields, young, perAnimal, questions };
}

// Every question the record raises, asked in turn; false when the farmer goes back.
async function confirmRecord(app, f, fields, ids, questions = []) {
  if (questions.length && !(await askDialog({ title: 'Is this weight right?', message: listed(questions),
    safeLabel: 'Go back and correct it', goLabel: 'Save it as it is' }))) return false;
  if (!f.editing && !(await confirmDeparted(app, f.type, ids))) return false;
  if (!f.editing && !(await confirmRepeat(app, fields, ids))) return false;
  const outgoing = ['sale', 'death', 'movement'].includes(f.type);
  if (outgoing && !(await confirmNeverForFood(app, f.type, fields, ids))) return false;
  f.notClear = new Map();
  if (outgoing && !(await confirmWithdrawal(app, f.type, fields, ids, f.notClear))) return false;
  return !(fields.purchaseId && !confirmBatch(app, fields, ids.length, f.editing ? f.record.id : null));
}

async function submitRecordForm(app, f) {
  const farm = app.farm;
  const ids = chosenIds(f);
  const { problems, fields, young, perAnimal, questions } = readRecordForm(app, f, ids);
  if (problems.length) return problems;
  if (!(await confirmRecord(app, f, fields, ids, questions))) return false;
  farm.rememberGivenBy(fields.givenBy);
  if (f.editing) {
    const result = f.record.type === 'weight'
      ? correctWeight(farm, f.record, fields) : farm.updateRecord(f.record.id, fields);
    return result.ok ? null : result.errors;
  }
  const kept = (id, i) => ({ ...(perAnimal ? perAnimal(id, i) : {}),
    ...(f.notClear.has(id) ? { notClearOnLeaving: f.notClear.get(id) } : {}) });
  const result = farm.addRecords(fields, ids, young || [], kept);
  if (!result.ok) return result.errors;
  if (f.pendingPhotos.length) farm.addSharedPhotos(f.pendingPhotos, result.records);
  const who = ids.length === 1 ? animalLabel(farm.animal(ids[0])) : `${ids.length} animals`;
  // A record for several animals (a selection, a reader's list) is one change, undone in one step;
  // one with photos is two changes, and is put right on its record instead.
  if (ids.length > 1 && !f.pendingPhotos.length) app.notifyWithUndo(`${RECORD_LABELS[f.type]} recorded for ${who}.`);
  else app.notify(`${RECORD_LABELS[f.type]} recorded for ${who}.`);
  return null;
}

// options: { type, animalIds, record } — `record` to edit an existing one.
// `preset` gives the fields of a new record (a cull: { kind: 'culled' }).
export function openRecordForm(app, { type = 'treatment', animalIds = [], record = null, preset = {} } = {}) {
  const f = buildRecordForm(app.farm, { type, animalIds, record, preset });
  bindRecordForm(app, f);
  return openDialog({
    draft: recordDraft(app, f),
    title: f.editing ? `Edit ${RECORD_LABELS[record.type].toLowerCase()} record` : 'Add a record',
    body: f.body,
    wide: true,
    submitLabel: f.editing ? 'Save changes' : 'Record',
    onSubmit: () => submitRecordForm(app, f),
  });
}
