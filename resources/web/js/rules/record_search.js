// The text filter of the medicine book and the records list.
import { foldText, searchAnimals } from './search.js';

// Records whose animal matches the text (by tag or name), or whose own text does. `searchIndex()`
// gives the farm's index of animals, asked for only when there is text to match.
export function recordsMatching(searchIndex, records, text) {
  const q = foldText(text).trim();
  if (!q) return records;
  const animals = new Set(searchAnimals(searchIndex(), text, { status: 'all' }).map((a) => a.id));
  return records.filter((r) => animals.has(r.animalId) ||
    foldText(`${r.medicine || ''} ${r.batch || ''} ${r.reason || ''} ${r.givenBy || ''} ${r.notes || ''}`).includes(q));
}
