// Ear tags are written many ways ("UK 0713393 00045", "uk071339300045", "UK-0713393-00045"):
// the normalised form keeps only letters and digits, in upper case, and is what we compare.
import { STATUS_LABELS } from './life.js';

export const TAG_FIELDS = ['officialTag', 'managementTag', 'electronicTag'];

export const TAG_LABELS = {
  officialTag: 'official tag',
  managementTag: 'management tag',
  electronicTag: 'electronic tag',
};

export function normaliseTag(text) {
  if (typeof text !== 'string') return '';
  return text.normalize('NFKC').toUpperCase().replace(/[^\p{L}\p{N}]/gu, '');
}

// Official and electronic identities are issued once and never reused, so they must be unique
// across the whole register, departed animals included, and across both kinds. A management tag
// is the farm's own number, often reused once an animal has gone: unique among active animals.
function clashes(field, otherField, other) {
  const national = (f) => f === 'officialTag' || f === 'electronicTag';
  if (national(field)) return national(otherField);
  return otherField === 'managementTag' && other.status === 'active';
}

// What every list, picker, print and export knows an animal by: its official tag, else its
// electronic tag, else the farm's management tag, else its name ('' when it has none of them).
export function animalIdentity(animal) {
  return animal.officialTag || animal.electronicTag || animal.managementTag || animal.name || '';
}

// What paper and files say of an animal that has no identity at all: never a bare "?".
export const NO_IDENTITY = 'no tag or name recorded';

export function animalLabel(animal) {
  const tag = animal.officialTag || animal.electronicTag || animal.managementTag || '';
  if (animal.name && tag) return `${animal.name} (${tag})`;
  return animal.name || tag || 'an animal without a tag';
}

// Returns one message per clashing tag of `candidate`; an empty list means the tags are free.
export function findTagConflicts(animals, candidate) {
  const messages = [];
  const activeCandidate = { ...candidate, status: candidate.status || 'active' };
  for (const field of TAG_FIELDS) {
    const wanted = normaliseTag(activeCandidate[field]);
    if (!wanted) continue;
    if (field === 'managementTag' && activeCandidate.status !== 'active') continue;
    for (const other of animals) {
      if (other.id === candidate.id || other.enteredInError === true) continue;
      const hit = TAG_FIELDS.find((f) => normaliseTag(other[f]) === wanted && clashes(field, f, other));
      if (hit) {
        const left = (STATUS_LABELS[other.status] || other.status || '').toLowerCase();
        const status = other.status === 'active' ? '' : `, ${left}`;
        messages.push(`The ${TAG_LABELS[field]} "${activeCandidate[field].trim()}" is already the ` +
          `${TAG_LABELS[hit]} of ${animalLabel(other)}${status}.`);
        break;
      }
    }
  }
  return messages;
}

// --- official forms ------------------------------------------------------------------------------
// UK cattle: "UK", the six-digit herd mark, a check digit (1 to 7) and the five-digit animal number,
// written "UK 123450 600001". UK sheep and goats: "UK0", the six-digit flock mark and the
// five-digit individual number, "UK0 123456 00001". Electronic identifiers (ISO 11784): fifteen
// digits, a three-digit country code (826 for the UK) and the twelve-digit national number,
// written "826 012345600001". A tag of another form is the farmer's to keep: it is warned of,
// never refused, and kept as typed.

const UK_TWELVE = /^UK(\d{12})$/;

const speciesKind = (species) => {
  const s = String(species || '').trim().toLowerCase();
  if (/^(cattle|cows?|bovine|bulls?|heifers?|steers?|buffalo|bison)$/.test(s)) return 'cattle';
  if (/^(sheep|ewes?|rams?|lambs?|goats?|ovine|caprine)$/.test(s)) return 'sheep';
  return s ? 'other' : 'unknown';
};

// The check digit of a UK cattle number: the herd mark and animal number read as one number,
// its remainder on division by 7, plus one.
export function ukCattleCheckDigit(herdMark, animalNumber) {
  return Number(BigInt(`${herdMark}${animalNumber}`) % 7n) + 1;
}

function cattleForm(digits) {
  const herd = digits.slice(0, 6);
  const check = Number(digits[6]);
  const number = digits.slice(7);
  const expected = ukCattleCheckDigit(herd, number);
  return {
    canonical: `UK ${herd} ${check}${number}`,
    warning: check === expected ? null
      : `The check digit of ${`UK ${herd} ${check}${number}`} does not match: ` +
        `for herd mark ${herd} and animal number ${number} it is ${expected}. Check the tag.`,
  };
}

const sheepForm = (digits) => ({ canonical: `UK0 ${digits.slice(1, 7)} ${digits.slice(7)}`, warning: null });

const CATTLE_HELP = 'A UK cattle tag reads UK, the herd mark, the check digit and the animal number, ' +
  'as UK 123450 600001.';
const SHEEP_HELP = 'A UK sheep or goat tag reads UK0, the flock mark and the individual number, as UK0 123456 00001.';

function officialForm(text, species) {
  const tag = normaliseTag(text);
  const kind = speciesKind(species);
  const uk = UK_TWELVE.exec(tag);
  if (kind === 'cattle') {
    return uk ? cattleForm(uk[1]) : { canonical: null, warning: `Not a UK cattle tag. ${CATTLE_HELP}` };
  }
  if (kind === 'sheep') {
    if (uk && uk[1][0] === '0') return sheepForm(uk[1]);
    return { canonical: null, warning: `Not a UK sheep or goat tag. ${SHEEP_HELP}` };
  }
  // Pigs, horses...: forms of their own, not checked here.
  if (!uk || kind === 'other') return { canonical: null, warning: null };
  // Species not given yet: the check digit tells a cattle number from a sheep one.
  const cattle = cattleForm(uk[1]);
  return !cattle.warning || uk[1][0] !== '0' ? cattle : sheepForm(uk[1]);
}

function electronicForm(text) {
  const tag = normaliseTag(text);
  if (/^\d{15}$/.test(tag)) return { canonical: `${tag.slice(0, 3)} ${tag.slice(3)}`, warning: null };
  return { canonical: null, warning: 'An electronic tag number (ISO 11784) has 15 digits, as 826 012345600001.' };
}

// What to say about a tag as typed; null when it has a known form and adds up.
export function tagWarning(field, text, species) {
  if (!normaliseTag(text)) return null;
  if (field === 'officialTag') return officialForm(text, species).warning;
  if (field === 'electronicTag') return electronicForm(text).warning;
  return null;
}

// The tag in its one written form when it has a known one; otherwise as typed (trimmed).
export function canonicalTag(field, text, species) {
  const typed = typeof text === 'string' ? text.trim() : '';
  if (!normaliseTag(typed)) return typed;
  const forms = { officialTag: () => officialForm(typed, species), electronicTag: () => electronicForm(typed) };
  const form = Object.hasOwn(forms, field) ? forms[field]() : null;
  return (form && form.canonical) || typed;
}

// An animal's tags, each in its written form.
export function canonicalTags(animal) {
  const out = {};
  for (const field of ['officialTag', 'electronicTag']) {
    if (typeof animal[field] === 'string') out[field] = canonicalTag(field, animal[field], animal.species);
  }
  return out;
}
