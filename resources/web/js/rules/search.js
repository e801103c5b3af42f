// Finding animals as one types: every word of the query must appear somewhere in the animal's
// text (tags, name, breed, notes...), or the whole query, read as a tag, must appear in one of its
// tags, however either was spaced. Exact tag hits come first, then tags that start with the query.
import { TAG_FIELDS, normaliseTag } from './tags.js';

export function foldText(text) {
  return String(text ?? '').normalize('NFD').replace(/\p{M}/gu, '').toLowerCase();
}

// `names` gives the display names of the animal's group and location, so they can be searched too.
export function indexAnimal(animal, names = {}) {
  const tags = TAG_FIELDS.map((f) => normaliseTag(animal[f])).filter(Boolean);
  const words = [
    ...TAG_FIELDS.map((f) => animal[f]),
    ...tags,
    animal.name, animal.species, animal.breed, animal.colour, animal.notes, animal.statusReason,
    names.group, names.location,
  ];
  return { animal, tags, text: foldText(words.filter(Boolean).join('\n')) };
}

export function buildSearchIndex(animals, namesOf = () => ({})) {
  return animals.map((a) => indexAnimal(a, namesOf(a)));
}

export function parseQuery(query) {
  const folded = foldText(query).trim();
  return {
    terms: folded.split(/\s+/).filter(Boolean),
    tag: normaliseTag(query),
  };
}

function passesFilters(animal, filters, inWithdrawal) {
  const status = filters.status || 'active';
  if (status !== 'all' && animal.status !== status) return false;
  if (filters.species && foldText(animal.species) !== foldText(filters.species)) return false;
  if (filters.groupId && animal.groupId !== filters.groupId) return false;
  if (filters.inWithdrawal && !(inWithdrawal && inWithdrawal(animal.id))) return false;
  return true;
}

// Returns the matching animals: exact tag hits, then tag prefixes, then the rest in index order.
export function searchAnimals(index, query, filters = {}, inWithdrawal = null) {
  const { terms, tag } = parseQuery(query || '');
  const exact = [];
  const prefix = [];
  const rest = [];
  for (const entry of index) {
    if (!passesFilters(entry.animal, filters, inWithdrawal)) continue;
    if (terms.length === 0) { rest.push(entry.animal); continue; }
    let rank = 3;
    if (tag) {
      for (const t of entry.tags) {
        if (t === tag) { rank = 0; break; }
        if (rank > 1 && t.startsWith(tag)) rank = 1;
        else if (rank > 2 && t.includes(tag)) rank = 2;
      }
    }
    if (rank === 3 && terms.every((term) => entry.text.includes(term))) rank = 2;
    if (rank === 0) exact.push(entry.animal);
    else if (rank === 1) prefix.push(entry.animal);
    else if (rank === 2) rest.push(entry.animal);
  }
  return exact.concat(prefix, rest);
}
