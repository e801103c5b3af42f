// The one place the new forms make a date field, so that the kind of field can change in one go.
// It answers `.value` as "YYYY-MM-DD" (or "") and sends "input" and "change" like any input.
import { h } from './dom.js';

export function dateInput({ name = '', value = '', ...props } = {}) {
  return h('input', { name, type: 'date', value: value || '', ...props });
}
