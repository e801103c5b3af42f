// Lists of tags as a stick reader or a spreadsheet gives them: one per line, sometimes run
// together on one line when pasted into a single-line box. A tag field holds one tag, so a text
// with several is refused there and read as a list where a list is wanted.
import { canonicalTag, findTagConflicts, normaliseTag, tagWarning, TAG_LABELS } from './tags.js';

const SEPARATORS = /[\r\n\t,;]+/;
const EID_DIGITS = 15;

// The parts of one line that are each a whole electronic number ("826012345600013 826012345600014"),
// or the line itself when it is not made of such numbers.
function tagsOnLine(line) {
  const words = line.trim().split(/\s+/).filter(Boolean);
  const eids = words.filter((w) => new RegExp(`^\\d{${EID_DIGITS}}$`).test(w));
  return words.length > 1 && eids.length === words.length ? words : [line.trim()];
}

// The tags of a pasted text, in order, blank lines left out.
export function parsePastedTags(text) {
  if (typeof text !== 'string') return [];
  return text.split(SEPARATORS).map((l) => l.trim()).filter(Boolean).flatMap(tagsOnLine);
}

// Whether the text of one tag field holds more than one tag: several lines or parts, several
// whole electronic numbers, or digits enough for two of them run together (a box drops the line
// breaks of a pasted column), or two UK numbers.
export function holdsSeveralTags(field, text) {
  if (parsePastedTags(text).length > 1) return true;
  const tag = normaliseTag(text);
  if (field === 'electronicTag') return /^\d+$/.test(tag) && tag.length >= 2 * EID_DIGITS;
  if (field === 'officialTag') return (tag.match(/UK\d{11,12}/g) || []).length > 1;
  return false;
}

// The refusal for a tag field given several tags; null when it holds one (or none).
export function oneTagProblem(field, text) {
  if (!holdsSeveralTags(field, text)) return null;
  return `The ${TAG_LABELS[field]} holds more than one tag ("${String(text).trim().slice(0, 60)}"): ` +
    'give one tag here, or use "Add several…" on the register to add one animal per tag.';
}

// Each new tag checked before anything is added: its written form, a warning for a form that is
// not known, a clash with the register, and a repeat earlier in the same list (by its index).
export function checkNewTags(animals, field, tags, species = '') {
  const seen = new Map();
  return tags.map((tag, index) => {
    const canonical = canonicalTag(field, tag, species);
    const key = normaliseTag(canonical);
    const problems = findTagConflicts(animals, { id: `new-${index}`, [field]: canonical, status: 'active', species });
    const duplicateOf = seen.has(key) ? seen.get(key) : null;
    if (duplicateOf !== null) {
      problems.push(`"${tag}" is in the list twice (line ${duplicateOf + 1} and line ${index + 1}).`);
    }
    else seen.set(key, index);
    return { tag, canonical, warning: tagWarning(field, canonical, species), problems, duplicateOf };
  });
}
