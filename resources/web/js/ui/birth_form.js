// The parts of the record form for a birth: how it went, and one row per young with its sex,
// tags, birth weight, stillborn and fostered onto another dam.
import { h, field, select } from './dom.js';
import { SuggestedInput } from './suggested_input.js';
import { listOptions } from '../rules/list_choices.js';
import { AnimalPicker } from './animal_picker.js';
import { ASSISTANCE, EASE } from '../rules/births.js';
import { speciesKey } from '../rules/id_deadlines.js';
import { defaultYoungGroup } from '../rules/young_stock.js';
import { DateField } from './date_field.js';
import { keepsYoungAsCounts, litterProblems } from '../rules/litters.js';

const fosterPickers = new WeakMap();

export function birthDetailFields(r) {
  const ease = select([['', 'Not noted'], ...EASE.map(([v, label]) => [v, `${v} – ${label}`])],
    r.ease ? String(r.ease) : '', { name: 'ease' });
  const assistance = select([['', 'Not noted'], ...ASSISTANCE], r.assistance || '', { name: 'assistance' });
  return {
    el: h('div.row', field('Ease of birth', ease), field('Helped by', assistance)),
    read: () => ({ ease: ease.value, assistance: assistance.value }),
  };
}

export function youngRow(app, dam, i, y) {
  const foster = new AnimalPicker({
    farm: app.farm, value: y.fosterDamId ? [y.fosterDamId] : [], placeholder: 'Another dam, if fostered',
    accept: (a) => a.sex === 'female'
      && (!dam || (a.id !== dam.id && speciesKey(a.species) === speciesKey(dam.species))),
  });
  const fs = h('fieldset.young', h('legend', `Young ${i + 1}`),
    h('div.row.four',
      field('Sex', select([['female', 'Female'], ['male', 'Male'], ['unknown', 'Not known']], y.sex || 'unknown',
        { name: 'sex' })),
      field('Management tag', h('input', { name: 'managementTag', value: y.managementTag || '' })),
      field('Official tag', h('input', { name: 'officialTag', value: y.officialTag || '' })),
      field('Name', h('input', { name: 'name', value: y.name || '' }))),
    h('div.row.three',
      field('Birth weight (kg)', h('input', {
        name: 'birthWeightKg', type: 'number', min: '0', step: 'any', inputmode: 'decimal',
        value: y.birthWeightKg ?? '',
      })),
      field('Fostered onto', foster.el),
      h('div.field.check',
        h('label', h('input', { type: 'checkbox', name: 'stillborn', checked: !!y.stillborn }), ' Stillborn'))));
  fosterPickers.set(fs, foster);
  return fs;
}

export function readYoung(fs) {
  const v = (n) => fs.querySelector(`[name=${n}]`);
  const foster = fosterPickers.get(fs);
  return {
    sex: v('sex').value, managementTag: v('managementTag').value.trim(), officialTag: v('officialTag').value.trim(),
    name: v('name').value.trim(), stillborn: v('stillborn').checked, birthWeightKg: v('birthWeightKg').value.trim(),
    fosterDamId: foster && foster.value[0] ? foster.value[0] : null,
  };
}

// The breed of the young (offered from the sire's and the dam's) and their group, asked once for
// the whole litter. A breed typed by the farmer is kept when the dam or sire changes.
export function youngPlacing(app, damOf, sireOf) {
  const farm = app.farm;
  const breedBox = new SuggestedInput({ name: 'youngBreed' });
  const breed = breedBox.input;
  const group = select(listOptions(farm.doc.groups, 'No group'), defaultYoungGroup(farm.doc.groups, damOf(),
    farm.today.slice(0, 4)), { name: 'youngGroupId' });
  let typed = false;
  let groupChosen = false;
  breed.addEventListener('input', () => { typed = true; });
  group.addEventListener('change', () => { groupChosen = true; });
  const offered = () => {
    const dam = damOf();
    const sire = farm.animal(sireOf().sireId);
    return [...new Set([sire && sire.breed, dam && dam.breed].filter(Boolean))];
  };
  const offer = () => {
    const choices = offered();
    breedBox.suggest(choices);
    if (!typed) breed.value = choices.length === 1 ? choices[0] : '';
    if (!groupChosen) group.value = defaultYoungGroup(farm.doc.groups, damOf(), farm.today.slice(0, 4));
  };
  offer();
  return {
    el: [h('div.row', breedBox.labelled('Breed of the young'), field('Group of the young', group))],
    offer,
    read(problems) {
      const choices = offered();
      if (!breed.value.trim() && choices.length > 1) {
        problems.push(`Say the young's breed: ${choices.join(' (the sire\'s) or ')} (the dam's), or a cross.`);
      }
      return { breed: breed.value.trim(), groupId: group.value || null };
    },
  };
}

// A litter kept as counts on the dam (pigs, poultry): born alive and dead, and how many were
// fostered on or off, each with its day. Nothing is registered one by one.
export function litterCountFields(farm, r) {
  const count = (name, value) => h('input', { name, type: 'number', min: '0', step: '1', inputmode: 'numeric',
    value: value ?? '' });
  const day = (name) => new DateField({ name, value: r[name] || '', today: farm.today, placeholder: 'the day' });
  const inputs = {
    bornAlive: count('bornAlive', r.bornAlive), bornDead: count('bornDead', r.bornDead),
    fosteredOn: count('fosteredOn', r.fosteredOn), fosteredOff: count('fosteredOff', r.fosteredOff),
    fosteredOnDate: day('fosteredOnDate'), fosteredOffDate: day('fosteredOffDate'),
  };
  return {
    el: h('div.litter-counts',
      h('div.row', field('Born alive', inputs.bornAlive), field('Born dead', inputs.bornDead)),
      h('div.row.four', field('Fostered on', inputs.fosteredOn), inputs.fosteredOnDate.labelled('Fostered on, day'),
        field('Fostered off', inputs.fosteredOff), inputs.fosteredOffDate.labelled('Fostered off, day'))),
    read(problems, date) {
      const n = (el) => (el.value.trim() === '' ? 0 : Number(el.value));
      const fields = {
        bornAlive: n(inputs.bornAlive), bornDead: n(inputs.bornDead),
        fosteredOn: n(inputs.fosteredOn), fosteredOnDate: inputs.fosteredOnDate.iso || '',
        fosteredOff: n(inputs.fosteredOff), fosteredOffDate: inputs.fosteredOffDate.iso || '',
      };
      problems.push(...litterProblems({ ...fields, date }));
      return fields;
    },
  };
}

// "Counted on the dam" or "Registered one by one": asked for species kept in batches, whose
// litters are counted as a rule; other species register their young.
export function youngKeptChoice(dam) {
  const counted = !!dam && keepsYoungAsCounts(dam.species);
  const choice = select([['counts', 'Counted on the dam, as a litter'], ['one', 'Registered one by one']],
    counted ? 'counts' : 'one', { name: 'youngKept' });
  const wrap = field('The young are', choice);
  let answered = false;
  return {
    el: wrap, choice,
    counted: () => choice.value === 'counts' && !wrap.hidden,
    // The dam is often chosen after the form opens: until the farmer answers, her species decides.
    fitTo(damNow) {
      const counts = !!damNow && keepsYoungAsCounts(damNow.species);
      wrap.hidden = !counts;
      if (!answered) choice.value = counts ? 'counts' : 'one';
    },
    answered() { answered = true; },
  };
}
