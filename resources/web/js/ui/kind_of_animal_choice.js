// The species of an animal, chosen from the farm's list: the common ones and the farm's own. A
// species of its own is added deliberately, through "Another species…", so a typo never becomes
// a species of its own in the filters and the counts.
import { h, field, select } from './dom.js';
import { COMMON_SPECIES } from '../rules/schema.js';

const ANOTHER = '__another';

export function speciesOptions(settings, current = '') {
  const seen = new Map();
  for (const s of [...(settings.keptSpecies || []), ...COMMON_SPECIES, ...(settings.species || []), current]) {
    if (s && !seen.has(s.toLowerCase())) seen.set(s.toLowerCase(), s);
  }
  return [...seen.values()];
}

export function speciesChoice(farm, value) {
  const choice = select(
    [['', 'Choose…'], ...speciesOptions(farm.doc.settings, value).map((s) => [s, s]), [ANOTHER, 'Another species…']],
    value, { name: 'species', required: true });
  const other = h('input', { name: 'newSpecies', autocomplete: 'off', placeholder: 'Alpacas, deer…' });
  const otherField = field('New species', other);
  const sync = () => { otherField.hidden = choice.value !== ANOTHER; };
  choice.addEventListener('change', () => { sync(); if (choice.value === ANOTHER) other.focus(); });
  sync();
  return {
    select: choice,
    el: [field('Species', choice), otherField],
    get value() { return choice.value === ANOTHER ? other.value.trim() : choice.value; },
  };
}
