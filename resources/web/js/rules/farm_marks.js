// A farm's flock mark (sheep, goats) and herd mark (cattle, pigs), kept in the farm details per
// species: every official tag the farm puts in starts with it, so a new animal's tag box (and a
// new batch's identity) starts there.
import { speciesKey } from './id_deadlines.js';

export const MARK_SPECIES = [
  { key: 'sheep', label: 'Flock mark (sheep)', placeholder: 'e.g. 123456' },
  { key: 'goats', label: 'Flock mark (goats)', placeholder: 'e.g. 123456' },
  { key: 'cattle', label: 'Herd mark (cattle)', placeholder: 'e.g. 123450' },
  { key: 'pigs', label: 'Herd mark (pigs)', placeholder: 'e.g. AB1234' },
];

// The start of an official tag for the species: "UK0 123456 " for a sheep flock mark typed
// "123456" or "UK0123456", "UK 123450 " for a herd mark; a mark of another form as typed.
export function officialTagStart(marks, species) {
  const key = speciesKey(species);
  const mark = String((marks || {})[key] || '').trim();
  if (!mark) return '';
  const digits = mark.toUpperCase().replace(/[^A-Z0-9]/g, '');
  const six = /^(?:UK0?)?(\d{6})$/.exec(digits);
  if (six && (key === 'sheep' || key === 'goats')) return `UK0 ${six[1]} `;
  if (six && key === 'cattle') return `UK ${six[1]} `;
  // A pig herd mark (one or two letters and four digits, the slap mark) is written in capitals.
  if (key === 'pigs' && /^[A-Z]{1,2}\d{4}$/.test(digits)) return `${digits} `;
  return `${mark} `;
}
