// Adding or editing an animal in the register.
import { h, field, select } from './dom.js';
import { openDialog } from './dialog.js';
import { AnimalPicker } from './animal_picker.js';
import { DateField } from './date_field.js';
import { formatDate } from '../rules/dates.js';
import { animalLabel, tagWarning } from '../rules/tags.js';
import { speciesChoice } from './kind_of_animal_choice.js';
import { officialTagStart } from '../rules/farm_marks.js';
import { oneTagProblem } from '../rules/tag_list.js';

const withHint = (fieldEl, hint) => { fieldEl.append(hint); return fieldEl; };

// Leaving the register is a record (a sale, a death, a cull) with its date and its withdrawal
// check: choosing it here opens that record's form once the other changes are saved.
const DEPARTURES = {
  sold: { type: 'sale', preset: {} },
  dead: { type: 'death', preset: { kind: 'died' } },
  culled: { type: 'death', preset: { kind: 'culled' } },
};

export function listOptions(items, noneLabel) {
  return [['', noneLabel], ...items.filter((x) => !x.archived).map((x) => [x.id, x.name])];
}

// Fields kept from one new animal to the next by "Save and add another".
const CARRIED = ['species', 'breed', 'sex', 'birthDate', 'origin', 'originDate', 'originFrom', 'groupId', 'locationId'];

// `carried` fills a new animal's form from the one added before it.
export function openAnimalForm(app, animal = null, onSaved = () => {}, carried = null) {
  // A late import: the record form imports this file's listOptions.
  const recordForm = import('./record_form.js');
  const farm = app.farm;
  const a = animal || { status: 'active', origin: 'born', sex: 'unknown', onFarm: true, ...(carried || {}) };
  const input = (name, props = {}) => h('input', { name, value: a[name] || '', ...props });

  const official = input('officialTag', { autofocus: true });
  const management = input('managementTag');
  const electronic = input('electronicTag', { inputmode: 'numeric' });
  const name = input('name');
  // A farm that keeps one species gets it filled in.
  const kept = farm.doc.settings.keptSpecies || [];
  const speciesPick = speciesChoice(farm, a.species || (kept.length === 1 ? kept[0] : ''));
  const species = speciesPick.select;
  const breed = input('breed');
  const sex = select([['female', 'Female'], ['male', 'Male'], ['unknown', 'Not known']], a.sex || 'unknown', { name: 'sex' });
  const castrated = h('input', { type: 'checkbox', name: 'castrated', checked: !!a.castrated });
  const castratedField = h('div.field.check', h('label', castrated, ' Castrated'));
  const birthDate = new DateField({ name: 'birthDate', value: a.birthDate || '', today: farm.today });
  const dam = new AnimalPicker({ farm, value: a.damId ? [a.damId] : [], status: 'all', accept: (x) => x.id !== a.id && x.sex !== 'male' });
  const sire = new AnimalPicker({ farm, value: a.sireId ? [a.sireId] : [], status: 'all', accept: (x) => x.id !== a.id && x.sex !== 'female' });
  const sireText = input('sireText', { placeholder: 'or a bull / ram / AI straw not in the register' });
  const origin = select([['born', 'Born here'], ['bought', 'Bought in']], a.origin || 'born', { name: 'origin' });
  const originDate = new DateField({ name: 'originDate', value: a.originDate || '', today: farm.today });
  const originFrom = input('originFrom', { placeholder: 'Seller or holding number' });
  const boughtFields = h('div.row', originDate.labelled('Arrived on'), field('Bought from', originFrom));
  const group = select(listOptions(farm.doc.groups, 'No group'), a.groupId || '', { name: 'groupId' });
  const location = select(listOptions(farm.doc.locations, 'Not set'), a.locationId || '', { name: 'locationId' });
  const departed = animal && animal.status !== 'active';
  const status = select([['active', 'On the farm'], ['sold', 'Sold…'], ['dead', 'Died…'], ['culled', 'Culled…']], 'active', { name: 'status' });
  const statusNote = h('small.hint', { 'aria-live': 'polite' });
  const statusField = departed
    ? field('Status', h('p.static', `${a.status[0].toUpperCase()}${a.status.slice(1)}${a.statusDate ? ` on ${formatDate(a.statusDate)}` : ''}${a.statusReason ? ` — ${a.statusReason}` : ''}`),
      'Recorded by its sale or death record; mark that record "entered in error" on the animal\'s card to undo it.')
    : h('div.field', h('label', { for: status.id || (status.id = 'animal-status') }, 'Status'), status, statusNote);
  const notes = h('textarea', { name: 'notes', rows: 3 }, a.notes || '');

  const tagHint = (el, fieldName) => {
    const hint = h('small.hint.warn', { 'aria-live': 'polite' });
    const show = () => { hint.textContent = tagWarning(fieldName, el.value, speciesPick.value) || ''; };
    [el, species].forEach((x) => x.addEventListener('input', show));
    species.addEventListener('change', show);
    show();
    return hint;
  };
  const officialHint = tagHint(official, 'officialTag');
  // A new animal's official tag starts with the farm's mark for its species.
  let prefilled = '';
  const prefill = () => {
    if (animal || (official.value && official.value !== prefilled)) return;
    prefilled = officialTagStart(farm.doc.farm.marks, speciesPick.value);
    official.value = prefilled;
  };
  species.addEventListener('change', prefill);
  prefill();
  official.addEventListener('focus', () => { const end = official.value.length; official.setSelectionRange(end, end); }, { once: true });
  const electronicHint = tagHint(electronic, 'electronicTag');
  const sync = () => {
    castratedField.hidden = sex.value !== 'male';
    boughtFields.hidden = origin.value !== 'bought';
    const leaving = DEPARTURES[status.value];
    statusNote.textContent = leaving ? `Saving opens the ${leaving.type} record, with its date and the withdrawal check.` : '';
  };
  [sex, origin, status].forEach((el) => el.addEventListener('change', sync));
  sync();

  const body = [
    h('fieldset', h('legend', 'Identity'),
      h('div.row', withHint(field('Official tag', official), officialHint), field('Management tag', management)),
      h('div.row', withHint(field('Electronic tag (EID)', electronic), electronicHint), field('Name', name))),
    h('fieldset', h('legend', 'Animal'),
      h('div.row', ...speciesPick.el),
      h('div.row', field('Breed', breed), h('div')),
      h('div.row', field('Sex', sex), birthDate.labelled('Birth date')),
      castratedField,
      h('div.row', field('Dam', dam.el), field('Sire', sire.el)),
      field('Sire not in the register', sireText)),
    h('fieldset', h('legend', 'On the farm'),
      h('div.row', field('Origin', origin), h('div')),
      boughtFields,
      h('div.row', field('Group', group), field('Location', location)),
      animal ? h('div.row', statusField, h('div')) : null),
    field('Notes', notes),
  ];

  let next = () => {};
  let another = false;
  const addAnother = animal ? [] : [h('button', { type: 'button', onclick: (e) => { another = true; e.target.closest('form').requestSubmit(); } }, 'Save and add another')];
  return openDialog({
    extraButtons: addAnother,
    draft: { key: () => ({ form: 'animal', animalId: animal ? animal.id : null }), label: () => (animal ? animalLabel(animal) : 'a new animal') },
    onClosed: () => next(),
    title: animal ? `Edit ${animal.name || animal.officialTag || animal.managementTag || 'animal'}` : 'Add an animal',
    body,
    wide: true,
    submitLabel: animal ? 'Save changes' : 'Add to register',
    onSubmit: () => {
      const fields = {
        id: animal ? animal.id : undefined,
        officialTag: official.value.trim(), managementTag: management.value.trim(), electronicTag: electronic.value.trim(),
        name: name.value.trim(), species: speciesPick.value, breed: breed.value.trim(),
        sex: sex.value, castrated: sex.value === 'male' && castrated.checked,
        damId: dam.value[0] || null, sireId: sire.value[0] || null, sireText: sire.value[0] ? '' : sireText.value.trim(),
        origin: origin.value,
        originDate: '',
        originFrom: origin.value === 'bought' ? originFrom.value.trim() : '',
        groupId: group.value || null, locationId: location.value || null,
        notes: notes.value.trim(),
      };
      const again = another;
      another = false;
      if (prefilled && fields.officialTag === prefilled.trim()) fields.officialTag = '';
      const problems = [];
      fields.birthDate = birthDate.read(problems, 'birth date');
      if (origin.value === 'bought') fields.originDate = originDate.read(problems, 'arrival date');
      if (!fields.officialTag && !fields.managementTag && !fields.electronicTag && !fields.name) {
        problems.push('Give the animal at least one tag or a name.');
      }
      for (const tagField of ['officialTag', 'managementTag', 'electronicTag']) {
        const several = oneTagProblem(tagField, fields[tagField]);
        if (several) problems.push(several);
      }
      if (!fields.species) problems.push('Say which species it is.');
      if (fields.birthDate && fields.birthDate > farm.today) problems.push('The birth date is in the future.');
      if (problems.length) return problems;
      if (!animal) delete fields.id;
      const result = farm.saveAnimal(fields);
      if (!result.ok) return result.errors;
      if (again) {
        // The form comes back for the next animal with what they share; the cursor in its tag.
        const kept = Object.fromEntries(CARRIED.map((k) => [k, fields[k]]));
        app.notify(`${animalLabel(result.animal)} added.`);
        next = () => openAnimalForm(app, null, onSaved, kept);
        return null;
      }
      onSaved(result.animal);
      const leaving = !departed && DEPARTURES[status.value];
      if (leaving) next = () => recordForm.then(({ openRecordForm }) => openRecordForm(app, { type: leaving.type, animalIds: [result.animal.id], preset: leaving.preset }));
      return null;
    },
  });
}
