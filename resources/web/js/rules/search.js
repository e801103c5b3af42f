// Finding animals as one types: every word of the query must appear somewhere in the same
// animal's text (tags, name, breed, notes...), or the whole query, read as a tag, must appear in one
// of its tags, however either was spaced. A query of several words that reads as a tag ("UK 123456
// 700001", "123456 70000") is a tag and nothing else: its words are not looked for one by one,
// so that "123456 6000" does not find an electronic number that merely holds "6000". Exact tag
// hits come first, then tags that start with the query.
import { TAG_FIELDS, normaliseTag } from './tags.js';
import { isEnteredInError } from './schema.js';
import { hasOfficialIdentity } from './id_deadlines.js';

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

// Several words, all numbers but a first one of up to three letters (a country code): a tag.
export function readsAsTag(words) {
  return words.length > 1 && words.some((w) => /\d/.test(w)) &&
    words.every((w, i) => /^[\d\-./]+$/.test(w) || (i === 0 && /^[a-z]{1,3}\d*$/.test(w)));
}

export function parseQuery(query) {
  const folded = foldText(query).trim();
  const terms = folded.split(/\s+/).filter(Boolean);
  return { terms, tag: normaliseTag(query), tagOnly: readsAsTag(terms) };
}

function passesFilters(animal, filters, inWithdrawal) {
  const status = filters.status || 'active';
  // Animals entered in error are found only by asking for them, so that they can be put back.
  if (isEnteredInError(animal) !== (status === 'error')) return false;
  if (status !== 'all' && status !== 'error' && animal.status !== status) return false;
  if (filters.species && foldText(animal.species) !== foldText(filters.species)) return false;
  if (filters.groupId && animal.groupId !== filters.groupId) return false;
  if (filters.inWithdrawal && !(inWithdrawal && inWithdrawal(animal.id))) return false;
  if (filters.untagged && hasOfficialIdentity(animal)) return false;
  return true;
}

// 0 for an exact tag hit, 1 for a tag prefix, 2 for a tag holding the text, 3 for none.
function tagRank(tags, tag) {
  let rank = 3;
  for (const t of tags) {
    if (t === tag) return 0;
    if (rank > 1 && t.startsWith(tag)) rank = 1;
    else if (rank > 2 && t.includes(tag)) rank = 2;
  }
  return rank;
}

// A query that reads as a tag still finds a name written the same way ("Ram 1"), word for word.
function entryRank(entry, { terms, tag, tagOnly }) {
  const rank = tag ? tagRank(entry.tags, tag) : 3;
  if (rank === 3 && !tagOnly && terms.every((term) => entry.text.includes(term))) return 2;
  if (rank === 3 && tagOnly && foldText(entry.animal.name).startsWith(terms.join(' '))) return 2;
  return rank;
}

// The index entries that match, ranked (exact tag hits, then tag prefixes, then the rest, each in
// index order), and the same entries in index order.
function matchEntries(entries, query, filters, inWithdrawal) {
  const byRank = [[], [], []];
  const matched = [];
  for (const entry of entries) {
    if (!passesFilters(entry.animal, filters, inWithdrawal)) continue;
    const rank = query.terms.length === 0 ? 2 : entryRank(entry, query);
    if (rank === 3) continue;
    matched.push(entry);
    byRank[rank].push(entry);
  }
  return { ranked: byRank.flat(), matched };
}

const animalsOf = (entries) => entries.map((entry) => entry.animal);

// Returns the matching animals: exact tag hits, then tag prefixes, then the rest in index order.
export function searchAnimals(index, query, filters = {}, inWithdrawal = null) {
  return animalsOf(matchEntries(index, parseQuery(query || ''), filters, inWithdrawal).ranked);
}

// Whether everything that matches `next` also matches `previous`: each word of `previous` lies
// within a word of `next`, and the tag of `next` holds the tag of `previous` (when `previous`
// searched tags at all, or `next` does not).
export function narrows(previous, next) {
  if (previous.terms.length === 0) return true;
  // A tag query finds a subset of what a shorter tag, or a single word, found.
  if (next.tagOnly) {
    return !!previous.tag && next.tag.includes(previous.tag) && (previous.tagOnly || previous.terms.length === 1);
  }
  if (previous.tagOnly) return false;
  if (!previous.terms.every((term) => next.terms.some((longer) => longer.includes(term)))) return false;
  if (!previous.tag) return !next.tag;
  return next.tag.includes(previous.tag);
}

// The search box as one types: a query that narrows the one before is looked for only among what
// that one found, so after the first letters a keystroke costs what it finds, not the size of the
// farm. `generation` changes whenever anything a match depends on may have changed (the farm's
// version); the index, filters or generation changing start again from the whole index.
export class NarrowingSearch {
  constructor() {
    this.last = null;
  }

  run(index, query, filters = {}, inWithdrawal = null, generation = 0) {
    const parsed = parseQuery(query || '');
    const filterKey = JSON.stringify(filters);
    const last = this.last;
    const reuse = last && last.index === index && last.generation === generation && last.filterKey === filterKey &&
      narrows(last.parsed, parsed);
    const { ranked, matched } = matchEntries(reuse ? last.matched : index, parsed, filters, inWithdrawal);
    this.last = { index, generation, filterKey, parsed, matched };
    return animalsOf(ranked);
  }
}
