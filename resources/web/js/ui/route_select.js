// A treatment's route, chosen from the list: a datalist's popup would take the keys typed (see
// SuggestedInput). A route recorded before, not on the list, stays a choice.
import { select } from './dom.js';
import { ROUTES } from '../rules/records.js';

export function routeSelect(value = '') {
  const known = ROUTES.includes(value) || !value ? ROUTES : [value, ...ROUTES];
  return select([['', 'Not noted'], ...known.map((x) => [x, x])], value, { name: 'route' });
}
