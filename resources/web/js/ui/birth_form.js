// The parts of the record form for a birth: how it went, and one row per young with its sex,
// tags, birth weight, stillborn and fostered onto another dam.
import { h, field, select } from './dom.js';
import { AnimalPicker } from './animal_picker.js';
import { ASSISTANCE, EASE } from '../rules/births.js';
import { speciesKey } from '../rules/id_deadlines.js';

const fosterPickers = new WeakMap();

export function birthDetailFields(r) {
  const ease = select([['', 'Not noted'], ...EASE.map(([v, label]) => [v, `${v} – ${label}`])], r.ease ? String(r.ease) : '', { name: 'ease' });
  const assistance = select([['', 'Not noted'], ...ASSISTANCE], r.assistance || '', { name: 'assistance' });
  return {
    el: h('div.row', field('Ease of birth', ease), field('Helped by', assistance)),
    read: () => ({ ease: ease.value, assistance: assistance.value }),
  };
}

export function youngRow(app, dam, i, y) {
  const foster = new AnimalPicker({
    farm: app.farm, value: y.fosterDamId ? [y.fosterDamId] : [], placeholder: 'Another dam, if fostered',
    accept: (a) => a.sex === 'female' && (!dam || (a.id !== dam.id && speciesKey(a.species) === speciesKey(dam.species))),
  });
  const fs = h('fieldset.young', h('legend', `Young ${i + 1}`),
    h('div.row.four',
      field('Sex', select([['female', 'Female'], ['male', 'Male'], ['unknown', 'Not known']], y.sex || 'unknown', { name: 'sex' })),
      field('Management tag', h('input', { name: 'managementTag', value: y.managementTag || '' })),
      field('Official tag', h('input', { name: 'officialTag', value: y.officialTag || '' })),
      field('Name', h('input', { name: 'name', value: y.name || '' }))),
    h('div.row.three',
      field('Birth weight (kg)', h('input', { name: 'birthWeightKg', type: 'number', min: '0', step: 'any', inputmode: 'decimal', value: y.birthWeightKg ?? '' })),
      field('Fostered onto', foster.el),
      h('div.field.check', h('label', h('input', { type: 'checkbox', name: 'stillborn', checked: !!y.stillborn }), ' Stillborn'))));
  fosterPickers.set(fs, foster);
  return fs;
}

export function readYoung(fs) {
  const v = (n) => fs.querySelector(`[name=${n}]`);
  const foster = fosterPickers.get(fs);
  return { sex: v('sex').value, managementTag: v('managementTag').value.trim(), officialTag: v('officialTag').value.trim(),
    name: v('name').value.trim(), stillborn: v('stillborn').checked, birthWeightKg: v('birthWeightKg').value.trim(),
    fosterDamId: foster && foster.value[0] ? foster.value[0] : null };
}
