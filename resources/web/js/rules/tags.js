// Ear tags are written many ways ("UK 0713393 00045", "uk071339300045", "UK-0713393-00045"):
// the normalised form keeps only letters and digits, in upper case, and is what we compare.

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

export function animalLabel(animal) {
  const tag = animal.officialTag || animal.managementTag || animal.electronicTag || '';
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
      if (other.id === candidate.id) continue;
      const hit = TAG_FIELDS.find((f) => normaliseTag(other[f]) === wanted && clashes(field, f, other));
      if (hit) {
        const status = other.status === 'active' ? '' : `, ${other.status}`;
        messages.push(`The ${TAG_LABELS[field]} "${activeCandidate[field].trim()}" is already the ` +
          `${TAG_LABELS[hit]} of ${animalLabel(other)}${status}.`);
        break;
      }
    }
  }
  return messages;
}
