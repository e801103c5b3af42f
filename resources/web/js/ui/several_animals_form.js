// Adding several animals at once from a pasted column of tags (as a stick reader exports them):
// one animal per tag, all sharing the fields filled in once. Every tag is checked, and repeats
// shown, before anything is added; a list with a problem adds nothing.
import { h, field, select, clear } from './dom.js';
import { openDialog } from './dialog.js';
import { DateField } from './date_field.js';
import { listOptions } from '../rules/list_choices.js';
import { speciesChoice } from './kind_of_animal_choice.js';
import { checkNewTags, parsePastedTags } from '../rules/tag_list.js';
import { isEnteredInError } from '../rules/schema.js';
import { ArrivalFields } from './arrival_fields.js';
import { animalDateProblems } from '../rules/life_dates.js';

const TAG_KINDS = [['electronicTag', 'Electronic tags (EID)'], ['officialTag', 'Official tags'],
  ['managementTag', 'Management tags']];

// How the pasted tags stand: how many, which have a problem, and the first few warnings.
function refreshTagCheck(checked, list) {
  const bad = list.filter((c) => c.problems.length);
  const warned = list.filter((c) => !c.problems.length && c.warning);
  const counted = `${list.length} tag${list.length === 1 ? '' : 's'}`;
  clear(checked).append(
    h('p', list.length ? `${counted}${bad.length ? `, ${bad.length} with a problem` : ', all free'}` : 'No tags yet.'),
    bad.length || warned.length ? h('ul', [...bad.map((c) => h('li.error', c.problems.join(' '))),
      ...warned.slice(0, 5).map((c) => h('li', `"${c.tag}": ${c.warning}`))]) : null);
}

function buildSharedFields(farm) {
  const kept = farm.doc.settings.keptSpecies || [];
  const f = {
    tags: h('textarea', {
      name: 'tags', rows: 8, placeholder: 'One tag per line, as the reader gives them', spellcheck: false,
    }),
    kind: select(TAG_KINDS, 'electronicTag', { name: 'tagKind' }),
    species: speciesChoice(farm, kept.length === 1 ? kept[0] : ''),
    breed: h('input', { name: 'breed' }),
    sex: select([['female', 'Female'], ['male', 'Male'], ['unknown', 'Not known']], 'female', { name: 'sex' }),
    birthDate: new DateField({ name: 'birthDate', today: farm.today }),
    origin: select([['born', 'Born here'], ['bought', 'Bought in']], 'born', { name: 'origin' }),
    arrival: new ArrivalFields(farm),
    group: select(listOptions(farm.doc.groups, 'No group'), '', { name: 'groupId' }),
    location: select(listOptions(farm.doc.locations, 'Not set'), '', { name: 'locationId' }),
    checked: h('div.tag-check', { 'aria-live': 'polite' }),
  };
  const showArrival = () => { f.arrival.el.hidden = f.origin.value !== 'bought'; };
  f.origin.addEventListener('change', showArrival);
  showArrival();
  return f;
}

// Every problem of the list and the shared fields, or the animals are added and null returned.
function addSeveral(app, f, list) {
  const farm = app.farm;
  const problems = [];
  if (!list.length) problems.push('Paste or type the tags, one per line.');
  problems.push(...list.flatMap((c) => c.problems));
  if (!f.species.value) problems.push('Say which species they are.');
  const born = f.birthDate.read(problems, 'birth date');
  if (born && born > farm.today) problems.push('The birth date is in the future.');
  const came = f.origin.value === 'bought' ? f.arrival.read(problems) : { originDate: '', originBeforeRecords: false };
  const shared = { species: f.species.value, breed: f.breed.value.trim(), sex: f.sex.value, birthDate: born,
    groupId: f.group.value || null, locationId: f.location.value || null, origin: f.origin.value, ...came };
  problems.push(...animalDateProblems(shared));
  if (problems.length) return problems;
  const began = came.originBeforeRecords && came.originDate !== farm.doc.settings.recordsBegan;
  const result = farm.saveAnimals(list.map((c) => ({ ...shared, [f.kind.value]: c.canonical })),
    began ? { recordsBegan: came.originDate } : {});
  if (!result.ok) return result.errors;
  app.notifyWithUndo(`${list.length} animals added.`);
  return null;
}

// `tags`: a list to start from (the tags of a weighing that no animal has).
export function openSeveralAnimalsForm(app, { tags = [] } = {}) {
  const farm = app.farm;
  const f = buildSharedFields(farm);
  f.tags.value = tags.join('\n');
  const check = () => checkNewTags(farm.doc.animals.filter((a) => !isEnteredInError(a)), f.kind.value,
    parsePastedTags(f.tags.value), f.species.value);
  const show = () => refreshTagCheck(f.checked, check());
  [f.tags, f.kind].forEach((el) => el.addEventListener('input', show));
  [f.kind, f.species.select].forEach((el) => el.addEventListener('change', show));
  show();

  return openDialog({
    title: 'Add several animals',
    wide: true,
    submitLabel: 'Add them',
    body: [
      h('div.row', field('Tags', f.tags), h('div', field('The tags are', f.kind), f.checked)),
      h('fieldset', h('legend', 'Shared by all of them'),
        h('div.row', ...f.species.el),
        h('div.row', field('Breed', f.breed), field('Sex', f.sex)),
        h('div.row', f.birthDate.labelled('Birth date'), field('Origin', f.origin)),
        f.arrival.el,
        h('div.row', field('Group', f.group), field('Location', f.location))),
    ],
    onSubmit: () => addSeveral(app, f, check()),
  });
}
