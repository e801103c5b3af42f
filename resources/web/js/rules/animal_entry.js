// What the animal form takes in: which departure record a status opens, what "Save and add
// another" carries to the next animal, and what an animal needs before it joins the register.
import { oneTagProblem } from './tag_list.js';

// Leaving the register is a record (a sale, a death, a cull) with its date and its withdrawal
// check: choosing it in the form opens that record's form once the other changes are saved.
export const DEPARTURES = {
  sold: { type: 'sale', preset: {} },
  dead: { type: 'death', preset: { kind: 'died' } },
  culled: { type: 'death', preset: { kind: 'culled' } },
};

// Fields kept from one new animal to the next by "Save and add another".
export const CARRIED_FIELDS = [
  'species', 'breed', 'sex', 'birthDate', 'origin', 'originDate', 'originFrom', 'groupId', 'locationId',
];

const TAG_FIELDS = ['officialTag', 'managementTag', 'electronicTag'];

// The problems of an animal's fields as the form read them (its dates already read), in the
// order the form shows them.
export function animalEntryProblems(fields, today) {
  const problems = [];
  if (!fields.officialTag && !fields.managementTag && !fields.electronicTag && !fields.name) {
    problems.push('Give the animal at least one tag or a name.');
  }
  for (const tagField of TAG_FIELDS) {
    const several = oneTagProblem(tagField, fields[tagField]);
    if (several) problems.push(several);
  }
  if (!fields.species) problems.push('Say which species it is.');
  if (fields.birthDate && fields.birthDate > today) problems.push('The birth date is in the future.');
  return problems;
}

