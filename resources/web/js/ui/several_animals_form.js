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

export function openSeveralAnimalsForm(app) {
  const farm = app.farm;
  const kept = farm.doc.settings.keptSpecies || [];
  const tags = h('textarea', {
    name: 'tags', rows: 8, placeholder: 'One tag per line, as the reader gives them', spellcheck: false,
  });
  const kind = select(TAG_KINDS, 'electronicTag', { name: 'tagKind' });
  const species = speciesChoice(farm, kept.length === 1 ? kept[0] : '');
  const breed = h('input', { name: 'breed' });
  const sex = select([['female', 'Female'], ['male', 'Male'], ['unknown', 'Not known']], 'female', { name: 'sex' });
  const birthDate = new DateField({ name: 'birthDate', today: farm.today });
  const origin = select([['born', 'Born here'], ['bought', 'Bought in']], 'born', { name: 'origin' });
  const group = select(listOptions(farm.doc.groups, 'No group'), '', { name: 'groupId' });
  const location = select(listOptions(farm.doc.locations, 'Not set'), '', { name: 'locationId' });
  const checked = h('div.tag-check', { 'aria-live': 'polite' });

  const check = () => checkNewTags(farm.doc.animals.filter((a) => !isEnteredInError(a)), kind.value,
    parsePastedTags(tags.value), species.value);
  const show = () => refreshTagCheck(checked, check());
  [tags, kind].forEach((el) => el.addEventListener('input', show));
  [kind, species.select].forEach((el) => el.addEventListener('change', show));
  show();

  return openDialog({
    title: 'Add several animals',
    wide: true,
    submitLabel: 'Add them',
    body: [
      h('div.row', field('Tags', tags), h('div', field('The tags are', kind), checked)),
      h('fieldset', h('legend', 'Shared by all of them'),
        h('div.row', ...species.el),
        h('div.row', field('Breed', breed), field('Sex', sex)),
        h('div.row', birthDate.labelled('Birth date'), field('Origin', origin)),
        h('div.row', field('Group', group), field('Location', location))),
    ],
    onSubmit: () => {
      const problems = [];
      const list = check();
      if (!list.length) problems.push('Paste or type the tags, one per line.');
      problems.push(...list.flatMap((c) => c.problems));
      if (!species.value) problems.push('Say which species they are.');
      const born = birthDate.read(problems, 'birth date');
      if (born && born > farm.today) problems.push('The birth date is in the future.');
      if (problems.length) return problems;
      const shared = { species: species.value, breed: breed.value.trim(), sex: sex.value, birthDate: born,
        groupId: group.value || null, locationId: location.value || null, origin: origin.value };
      for (const c of list) {
        const result = farm.saveAnimal({ ...shared, [kind.value]: c.canonical });
        if (!result.ok) return result.errors;
      }
      app.notify(`${list.length} animals added.`);
      return null;
    },
  });
}
