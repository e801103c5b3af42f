// The table of record types is the one list the rules and the screens key on: a type added to it
// without its summary and its form fields would get an empty form.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { RECORD_TYPES, recordSummary } from '../../../resources/web/js/rules/records.js';
import { TYPE_FIELDS } from '../../../resources/web/js/ui/record_type_fields.js';

test('every record type has its summary and form fields, or is notes-only or made from its treatment', () => {
  const expected = (kind) => {
    if (kind.notesOnly) return ['undefined', 'undefined'];
    return kind.fromTreatment ? ['function', 'undefined'] : ['function', 'function'];
  };
  for (const kind of RECORD_TYPES) {
    assert.deepEqual([typeof kind.summary, typeof TYPE_FIELDS[kind.type]], expected(kind), kind.type);
  }
  const formed = RECORD_TYPES.filter((kind) => !kind.notesOnly && !kind.fromTreatment).map((kind) => kind.type);
  assert.deepEqual(Object.keys(TYPE_FIELDS).filter((type) => !formed.includes(type)), [],
    'form fields for no type of the table');
  assert.equal(new Set(RECORD_TYPES.map((kind) => kind.type)).size, RECORD_TYPES.length, 'each type once');
});

test('a record of a type outside the table is summed up by its notes alone', () => {
  const cases = [
    [{ type: 'note', notes: 'Lame on the near fore' }, 'Lame on the near fore'],
    [{ type: 'constructor', notes: 'kept' }, 'kept'],
    [{ type: 'weight', weightKg: 412, notes: 'scales' }, '412 kg · scales'],
  ];
  for (const [record, expected] of cases) assert.equal(recordSummary(record), expected, record.type);
});
