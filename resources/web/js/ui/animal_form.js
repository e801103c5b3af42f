// Adding or editing an animal in the register.
import { h, field, select } from './dom.js';
import { openDialog } from './dialog.js';
import { AnimalPicker } from './animal_picker.js';
import { DateField } from './date_field.js';
import { formatDate } from '../rules/dates.js';
import { animalIdentity, animalLabel, tagWarning } from '../rules/tags.js';
import { speciesChoice } from './kind_of_animal_choice.js';
import { officialTagStart } from '../rules/farm_marks.js';
import { CARRIED_FIELDS, DEPARTURES, animalEntryProblems } from '../rules/animal_entry.js';
import { listOptions } from '../rules/list_choices.js';
import { openRecordForm } from './record_form.js';
import { STATUS_LABELS } from '../rules/life.js';
import { NEVER_FOR_FOOD_REASONS, isNeverForFood, neverForFoodMark } from '../rules/food_chain.js';
import { birthOf } from '../core/farm_due.js';
import { weightCheck } from '../rules/weight_checks.js';

const withHint = (fieldEl, hint) => { fieldEl.append(hint); return fieldEl; };

// Status shown for an animal that has left: set by its sale or death record, not by the form.
function departedText(a) {
  const on = a.statusDate ? ` on ${formatDate(a.statusDate)}` : '';
  const why = a.statusReason ? ` — ${a.statusReason}` : '';
  return `${STATUS_LABELS[a.status] || a.status}${on}${why}`;
}

function buildIdentityInputs(farm, a, input) {
  // A farm that keeps one species gets it filled in.
  const kept = farm.doc.settings.keptSpecies || [];
  const speciesPick = speciesChoice(farm, a.species || (kept.length === 1 ? kept[0] : ''));
  return {
    official: input('officialTag', { autofocus: true }),
    management: input('managementTag'),
    electronic: input('electronicTag', { inputmode: 'numeric' }),
    name: input('name'),
    speciesPick,
    species: speciesPick.select,
    breed: input('breed'),
  };
}

function buildFamilyInputs(farm, a, input) {
  const sex = select([['female', 'Female'], ['male', 'Male'], ['unknown', 'Not known']], a.sex || 'unknown',
    { name: 'sex' });
  const castrated = h('input', { type: 'checkbox', name: 'castrated', checked: !!a.castrated });
  const parent = (id, notSex) => new AnimalPicker({
    farm, value: id ? [id] : [], status: 'all', accept: (x) => x.id !== a.id && x.sex !== notSex,
  });
  return {
    sex,
    castrated,
    castratedField: h('div.field.check', h('label', castrated, ' Castrated')),
    birthDate: new DateField({ name: 'birthDate', value: a.birthDate || '', today: farm.today }),
    // A young's birth weight is kept in its dam's birth record; it is corrected here.
    birth: a.id ? birthOf(farm, a) : null,
    dam: parent(a.damId, 'male'),
    sire: parent(a.sireId, 'female'),
    sireText: input('sireText', { placeholder: 'or a bull / ram / AI straw not in the register' }),
    ...neverForFoodInputs(farm, a),
  };
}

// Out of the food chain for good: once saved, the mark stays (the box is shown ticked and fixed).
function neverForFoodInputs(farm, a) {
  const marked = isNeverForFood(a);
  const mark = a.neverForFood || {};
  const neverForFood = h('input', { type: 'checkbox', name: 'neverForFood', checked: marked, disabled: marked });
  const neverReason = select(NEVER_FOR_FOOD_REASONS, mark.reason || 'passport',
    { name: 'neverForFoodReason', 'aria-label': 'Why never for food', disabled: marked });
  const neverDate = marked ? mark.date : farm.today;
  return {
    neverForFood, neverReason, neverDate,
    neverForFoodField: h('div.field.check.never-for-food',
      h('label', neverForFood, ' Never for food (out of the food chain for good)'), ' ', neverReason),
  };
}

function buildFarmInputs(farm, a, input, departed) {
  const originDate = new DateField({ name: 'originDate', value: a.originDate || '', today: farm.today });
  const originFrom = input('originFrom', { placeholder: 'Seller or holding number' });
  const status = select([['active', 'On the farm'], ['sold', 'Sold…'], ['dead', 'Died…'], ['culled', 'Culled…']],
    'active', { name: 'status' });
  const statusNote = h('small.hint', { 'aria-live': 'polite' });
  const statusField = departed
    ? field('Status', h('p.static', departedText(a)),
      'Recorded by its sale, death or move off the holding; mark that record "entered in error" on the ' +
      'animal\'s card to undo it.')
    : h('div.field', h('label', { for: status.id || (status.id = 'animal-status') }, 'Status'), status, statusNote);
  return {
    origin: select([['born', 'Born here'], ['bought', 'Bought in']], a.origin || 'born', { name: 'origin' }),
    originDate,
    originFrom,
    boughtFields: h('div.row', originDate.labelled('Arrived on'), field('Bought from', originFrom)),
    group: select(listOptions(farm.doc.groups, 'No group'), a.groupId || '', { name: 'groupId' }),
    location: select(listOptions(farm.doc.locations, 'Not set'), a.locationId || '', { name: 'locationId' }),
    status,
    statusNote,
    statusField,
    notes: h('textarea', { name: 'notes', rows: 3 }, a.notes || ''),
  };
}

// The form's fields, a warning under each tag, and the sections they are laid out in.
function buildAnimalForm(farm, animal, carried) {
  const a = animal || { status: 'active', origin: 'born', sex: 'unknown', onFarm: true, ...(carried || {}) };
  const input = (name, props = {}) => h('input', { name, value: a[name] || '', ...props });
  const departed = !!animal && animal.status !== 'active';
  const f = {
    ...buildIdentityInputs(farm, a, input), ...buildFamilyInputs(farm, a, input),
    ...buildFarmInputs(farm, a, input, departed),
    departed,
    birthWeight: null,
    officialHint: h('small.hint.warn', { 'aria-live': 'polite' }),
    electronicHint: h('small.hint.warn', { 'aria-live': 'polite' }),
    // The start of the official tag put in from the farm's mark, taken back if left as it is.
    prefilled: '',
  };
  if (f.birth) {
    f.birthWeight = h('input', { name: 'birthWeightKg', type: 'number', min: '0', step: 'any', inputmode: 'decimal',
      value: f.birth.young.birthWeightKg ?? '' });
    const { fosterDamId } = f.birth.young;
    f.foster = new AnimalPicker({ farm, value: fosterDamId ? [fosterDamId] : [], status: 'active',
      accept: (x) => x.id !== a.id && x.id !== a.damId && x.sex !== 'male' && x.species === a.species });
  }
  f.body = [
    h('fieldset', h('legend', 'Identity'),
      h('div.row', withHint(field('Official tag', f.official), f.officialHint), field('Management tag', f.management)),
      h('div.row', withHint(field('Electronic tag (EID)', f.electronic), f.electronicHint), field('Name', f.name))),
    h('fieldset', h('legend', 'Animal'),
      h('div.row', ...f.speciesPick.el),
      h('div.row', field('Breed', f.breed), h('div')),
      h('div.row', field('Sex', f.sex), f.birthDate.labelled('Birth date')),
      f.birthWeight ? h('div.row', field('Birth weight (kg)', f.birthWeight), field('Fostered on', f.foster.el))
        : null,
      f.castratedField,
      f.neverForFoodField,
      h('div.row', field('Dam', f.dam.el), field('Sire', f.sire.el)),
      field('Sire not in the register', f.sireText)),
    h('fieldset', h('legend', 'On the farm'),
      h('div.row', field('Origin', f.origin), h('div')),
      f.boughtFields,
      h('div.row', field('Group', f.group), field('Location', f.location)),
      animal ? h('div.row', f.statusField, h('div')) : null),
    field('Notes', f.notes),
  ];
  return f;
}

function refreshTagHint(f, hint, el, fieldName) {
  hint.textContent = tagWarning(fieldName, el.value, f.speciesPick.value) || '';
}

// A new animal's official tag starts with the farm's mark for its species.
function refreshPrefill(farm, f, animal) {
  if (animal || (f.official.value && f.official.value !== f.prefilled)) return;
  f.prefilled = officialTagStart(farm.doc.farm.marks, f.speciesPick.value);
  f.official.value = f.prefilled;
}

// Fields shown only when they apply, and what a departure chosen here will do.
function refreshAnimalForm(f) {
  f.castratedField.hidden = f.sex.value !== 'male';
  f.neverReason.hidden = !f.neverForFood.checked;
  f.boughtFields.hidden = f.origin.value !== 'bought';
  const leaving = DEPARTURES[f.status.value];
  f.statusNote.textContent = leaving
    ? `Saving opens the ${leaving.type} record, with its date and the withdrawal check.` : '';
}

function bindAnimalForm(farm, f, animal) {
  for (const [hint, el, fieldName] of [[f.officialHint, f.official, 'officialTag'],
    [f.electronicHint, f.electronic, 'electronicTag']]) {
    const show = () => refreshTagHint(f, hint, el, fieldName);
    [el, f.species].forEach((x) => x.addEventListener('input', show));
    f.species.addEventListener('change', show);
    show();
  }
  f.species.addEventListener('change', () => refreshPrefill(farm, f, animal));
  refreshPrefill(farm, f, animal);
  f.official.addEventListener('focus', () => {
    const end = f.official.value.length;
    f.official.setSelectionRange(end, end);
  }, { once: true });
  [f.sex, f.origin, f.status, f.neverForFood]
    .forEach((el) => el.addEventListener('change', () => refreshAnimalForm(f)));
  refreshAnimalForm(f);
}

// The fields as typed, with the problems that keep them from the register.
function readAnimalForm(farm, f, animal) {
  const bought = f.origin.value === 'bought';
  const fields = {
    id: animal ? animal.id : undefined,
    officialTag: f.official.value.trim(), managementTag: f.management.value.trim(),
    electronicTag: f.electronic.value.trim(),
    name: f.name.value.trim(), species: f.speciesPick.value, breed: f.breed.value.trim(),
    sex: f.sex.value, castrated: f.sex.value === 'male' && f.castrated.checked,
    neverForFood: f.neverForFood.checked ? neverForFoodMark(f.neverReason.value, f.neverDate)
      : null,
    damId: f.dam.value[0] || null, sireId: f.sire.value[0] || null,
    sireText: f.sire.value[0] ? '' : f.sireText.value.trim(),
    origin: f.origin.value,
    originDate: '',
    originFrom: bought ? f.originFrom.value.trim() : '',
    groupId: f.group.value || null, locationId: f.location.value || null,
    notes: f.notes.value.trim(),
  };
  if (f.prefilled && fields.officialTag === f.prefilled.trim()) fields.officialTag = '';
  const problems = [];
  fields.birthDate = f.birthDate.read(problems, 'birth date');
  if (bought) fields.originDate = f.originDate.read(problems, 'arrival date');
  problems.push(...animalEntryProblems(fields, farm.today));
  if (!animal) delete fields.id;
  return { fields, problems };
}

// Saves the animal; `then` is what the closing form leads into (the next animal, a departure).
// The young's entry in its dam's birth record as corrected in its own form (birth weight, sex,
// the dam it was fostered on): the litter changed in that one entry; null when it is as it was.
function litterChange(f, animal, fields, problems) {
  if (!f.birthWeight) return null;
  const was = f.birth.young;
  const typed = f.birthWeight.value.trim();
  const kg = typed === '' ? null : Number(typed);
  const sameKg = kg === (was.birthWeightKg ?? null) || String(kg) === String(was.birthWeightKg);
  const entry = { ...was, birthWeightKg: sameKg ? was.birthWeightKg ?? null : kg, sex: fields.sex,
    fosterDamId: f.foster.value[0] || null };
  if (sameKg && entry.sex === was.sex && entry.fosterDamId === (was.fosterDamId || null)) return null;
  if (!sameKg && kg !== null) {
    const { refusal } = weightCheck(kg, { species: animal.species, label: animalLabel(animal) });
    if (refusal) problems.push(refusal);
  }
  return f.birth.record.litter.map((y) => (y.animalId === animal.id ? entry : y));
}

function submitAnimalForm(app, f, { animal, onSaved, another }) {
  const { fields, problems } = readAnimalForm(app.farm, f, animal);
  const litter = animal ? litterChange(f, animal, fields, problems) : null;
  if (problems.length) return { errors: problems };
  const result = app.farm.saveAnimal(fields);
  if (!result.ok) return { errors: result.errors };
  if (litter) {
    const corrected = app.farm.updateRecord(f.birth.record.id, { litter });
    if (!corrected.ok) return { errors: corrected.errors };
  }
  if (another) {
    // The form comes back for the next animal with what they share; the cursor in its tag.
    const kept = Object.fromEntries(CARRIED_FIELDS.map((k) => [k, fields[k]]));
    app.notify(`${animalLabel(result.animal)} added.`);
    return { then: () => openAnimalForm(app, null, onSaved, kept) };
  }
  onSaved(result.animal);
  const leaving = !f.departed && DEPARTURES[f.status.value];
  if (!leaving) return {};
  const ids = [result.animal.id];
  return { then: () => openRecordForm(app, { type: leaving.type, animalIds: ids, preset: leaving.preset }) };
}

// `carried` fills a new animal's form from the one added before it.
export function openAnimalForm(app, animal = null, onSaved = () => {}, carried = null) {
  const f = buildAnimalForm(app.farm, animal, carried);
  bindAnimalForm(app.farm, f, animal);
  let next = () => {};
  let another = false;
  const addAnother = animal ? [] : [h('button', { type: 'button', onclick: (e) => {
    another = true;
    e.target.closest('form').requestSubmit();
  } }, 'Save and add another')];
  return openDialog({
    extraButtons: addAnother,
    draft: {
      key: () => ({ form: 'animal', animalId: animal ? animal.id : null }),
      label: () => (animal ? animalLabel(animal) : 'a new animal'),
    },
    onClosed: () => next(),
    title: animal ? `Edit ${animal.name || animalIdentity(animal) || 'animal'}` : 'Add an animal',
    body: f.body,
    wide: true,
    submitLabel: animal ? 'Save changes' : 'Add to register',
    onSubmit: () => {
      const outcome = submitAnimalForm(app, f, { animal, onSaved, another });
      another = false;
      if (outcome.errors) return outcome.errors;
      if (outcome.then) next = outcome.then;
      return null;
    },
  });
}
