// Adding or editing an animal in the register.
import { h, field, select } from './dom.js';
import { openDialog } from './dialog.js';
import { AnimalPicker } from './animal_picker.js';
import { STATUSES } from '../rules/schema.js';
import { isIsoDate } from '../rules/dates.js';

export function listOptions(items, noneLabel) {
  return [['', noneLabel], ...items.filter((x) => !x.archived).map((x) => [x.id, x.name])];
}

export function openAnimalForm(app, animal = null, onSaved = () => {}) {
  const farm = app.farm;
  const a = animal || { status: 'active', origin: 'born', sex: 'unknown', onFarm: true };
  const input = (name, props = {}) => h('input', { name, value: a[name] || '', ...props });
  const speciesList = h('datalist', { id: 'species-choices' }, farm.speciesList().map((s) => h('option', { value: s })));

  const official = input('officialTag', { autofocus: true });
  const management = input('managementTag');
  const electronic = input('electronicTag', { inputmode: 'numeric' });
  const name = input('name');
  const species = input('species', { list: 'species-choices', required: true });
  const breed = input('breed');
  const sex = select([['female', 'Female'], ['male', 'Male'], ['unknown', 'Not known']], a.sex || 'unknown', { name: 'sex' });
  const castrated = h('input', { type: 'checkbox', name: 'castrated', checked: !!a.castrated });
  const castratedField = h('div.field.check', h('label', castrated, ' Castrated'));
  const birthDate = input('birthDate', { type: 'date' });
  const dam = new AnimalPicker({ farm, value: a.damId ? [a.damId] : [], status: 'all', accept: (x) => x.id !== a.id && x.sex !== 'male' });
  const sire = new AnimalPicker({ farm, value: a.sireId ? [a.sireId] : [], status: 'all', accept: (x) => x.id !== a.id && x.sex !== 'female' });
  const sireText = input('sireText', { placeholder: 'or a bull / ram / AI straw not in the register' });
  const origin = select([['born', 'Born here'], ['bought', 'Bought in']], a.origin || 'born', { name: 'origin' });
  const originDate = input('originDate', { type: 'date' });
  const originFrom = input('originFrom', { placeholder: 'Seller or holding number' });
  const boughtFields = h('div.row', field('Arrived on', originDate), field('Bought from', originFrom));
  const group = select(listOptions(farm.doc.groups, 'No group'), a.groupId || '', { name: 'groupId' });
  const location = select(listOptions(farm.doc.locations, 'Not set'), a.locationId || '', { name: 'locationId' });
  const status = select(STATUSES.map((s) => [s, s[0].toUpperCase() + s.slice(1)]), a.status || 'active', { name: 'status' });
  const statusDate = input('statusDate', { type: 'date' });
  const statusReason = input('statusReason');
  const leftFields = h('div.row', field('Since', statusDate), field('Reason', statusReason));
  const notes = h('textarea', { name: 'notes', rows: 3 }, a.notes || '');

  const sync = () => {
    castratedField.hidden = sex.value !== 'male';
    boughtFields.hidden = origin.value !== 'bought';
    leftFields.hidden = status.value === 'active';
  };
  [sex, origin, status].forEach((el) => el.addEventListener('change', sync));
  sync();

  const body = [
    speciesList,
    h('fieldset', h('legend', 'Identity'),
      h('div.row', field('Official tag', official), field('Management tag', management)),
      h('div.row', field('Electronic tag (EID)', electronic), field('Name', name))),
    h('fieldset', h('legend', 'Animal'),
      h('div.row', field('Species', species), field('Breed', breed)),
      h('div.row', field('Sex', sex), field('Birth date', birthDate)),
      castratedField,
      h('div.row', field('Dam', dam.el), field('Sire', sire.el)),
      field('Sire not in the register', sireText)),
    h('fieldset', h('legend', 'On the farm'),
      h('div.row', field('Origin', origin), h('div')),
      boughtFields,
      h('div.row', field('Group', group), field('Location', location)),
      h('div.row', field('Status', status), h('div')),
      leftFields),
    field('Notes', notes),
  ];

  openDialog({
    title: animal ? `Edit ${animal.name || animal.officialTag || animal.managementTag || 'animal'}` : 'Add an animal',
    body,
    wide: true,
    submitLabel: animal ? 'Save changes' : 'Add to register',
    onSubmit: () => {
      const fields = {
        id: animal ? animal.id : undefined,
        officialTag: official.value.trim(), managementTag: management.value.trim(), electronicTag: electronic.value.trim(),
        name: name.value.trim(), species: species.value.trim(), breed: breed.value.trim(),
        sex: sex.value, castrated: sex.value === 'male' && castrated.checked, birthDate: birthDate.value,
        damId: dam.value[0] || null, sireId: sire.value[0] || null, sireText: sire.value[0] ? '' : sireText.value.trim(),
        origin: origin.value,
        originDate: origin.value === 'bought' ? originDate.value : '',
        originFrom: origin.value === 'bought' ? originFrom.value.trim() : '',
        groupId: group.value || null, locationId: location.value || null,
        status: status.value,
        statusDate: status.value === 'active' ? null : (statusDate.value || null),
        statusReason: status.value === 'active' ? '' : statusReason.value.trim(),
        notes: notes.value.trim(),
      };
      const problems = [];
      if (!fields.officialTag && !fields.managementTag && !fields.electronicTag && !fields.name) {
        problems.push('Give the animal at least one tag or a name.');
      }
      if (!fields.species) problems.push('Say which species it is.');
      for (const [label, value] of [['birth date', fields.birthDate], ['arrival date', fields.originDate], ['status date', fields.statusDate]]) {
        if (value && !isIsoDate(value)) problems.push(`The ${label} is not a date.`);
      }
      if (fields.birthDate && fields.birthDate > farm.today) problems.push('The birth date is in the future.');
      if (problems.length) return problems;
      if (!animal) delete fields.id;
      const result = farm.saveAnimal(fields);
      if (!result.ok) return result.errors;
      onSaved(result.animal);
      return null;
    },
  });
}
