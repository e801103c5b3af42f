// Whether a document may be used as the farm: its fields have the types and values of
// farm-document.schema.json, its ids are its own, and its references name entries it holds. A
// document that fails is never used, so that one wrong field cannot leave the screens unable to
// draw; the answer names the first wrong field by its path ("animals[12].name is not text").
import { Validator } from '../../vendor/cfworker-json-schema/index.js';
import documentSchema from './farm-document.schema.json' with { type: 'json' };
import { schemaVerdict } from './schema_verdict.js';

let validator = null;
let passes = null;

// Made at the first check: a page that never reads a document never walks the schema.
function schemaValidator() {
  validator = validator || new Validator(documentSchema, '2020-12', true);
  return validator;
}

// "#/animals/12/name" as "animals[12].name".
function pathText(instanceLocation) {
  const parts = instanceLocation.replace(/^#\/?/, '').split('/').filter((p) => p !== '')
    .map((p) => decodeURIComponent(p).replace(/~1/g, '/').replace(/~0/g, '~'));
  return parts.reduce((path, part) => (/^\d+$/.test(part) ? `${path}[${part}]` : path ? `${path}.${part}` : part), '');
}

// The part of the schema that a keyword location points to, following "$ref"s on the way.
function schemaAt(keywordLocation) {
  let node = documentSchema;
  for (const part of keywordLocation.replace(/^#\/?/, '').split('/')) {
    if (node === undefined) return undefined;
    node = part === '$ref' ? schemaAt(node.$ref) : node[decodeURIComponent(part)];
  }
  return node;
}

const TYPE_WORDS = {
  string: 'text', number: 'a number', integer: 'a whole number', boolean: 'true or false', array: 'a list',
  object: 'a set of fields',
};

function typeProblem(types) {
  const named = [].concat(types).filter((t) => t !== 'null');
  return `is not ${named.map((t) => TYPE_WORDS[t] || t).join(' or ')}`;
}

function enumProblem(values) {
  const named = values.filter((v) => v !== '' && v !== null && typeof v !== 'number');
  return `is not one of ${named.map((v) => JSON.stringify(v)).join(', ')}`;
}

// What the validator's innermost error says, as a path and a problem.
function describe(error) {
  const path = pathText(error.instanceLocation);
  const rule = schemaAt(error.keywordLocation);
  switch (error.keyword) {
    case 'type': return `${path || 'The document'} ${typeProblem(rule)}`;
    case 'enum': return `${path} ${enumProblem(rule)}`;
    case 'required': {
      // The validator names the missing field only in its message: 'Instance does not have required property "id".'
      const missing = /"([^"]*)"/.exec(error.error)?.[1] || 'a field';
      return `${path ? `${path}.` : ''}${missing} is missing`;
    }
    case 'minLength': return `${path} is empty`;
    case 'minimum': return `${path} is below ${rule}`;
    default: return `${path || 'The document'} is not as a farm document holds it`;
  }
}

// The first field that the schema refuses, or null. A document that the quick functions pass
// is not walked again; one they refuse is, so that the validator says what is wrong.
export function schemaError(doc, { quick = true } = {}) {
  passes = passes || schemaVerdict(documentSchema);
  if (quick && passes(doc)) return null;
  const result = schemaValidator().validate(doc);
  if (result.valid) return null;
  return describe(result.errors[result.errors.length - 1]);
}

const ID_LISTS = ['locations', 'groups', 'medicines', 'animals', 'records', 'photos', 'purchases', 'dueStates',
  'batches', 'batchRecords'];

function duplicateIdError(doc) {
  for (const name of ID_LISTS) {
    const seen = new Set();
    const list = doc[name] || [];
    for (let i = 0; i < list.length; i++) {
      const { id } = list[i];
      if (seen.has(id)) return `${name}[${i}].id "${id}" is the id of an earlier entry`;
      seen.add(id);
    }
  }
  return null;
}

const named = (id) => typeof id === 'string' && id !== '';

// A record names its animal and medicine (a milk release its treatment), an animal its dam and
// sire, a batch record its batch.
const REFERENCES = [
  { list: 'records', field: 'animalId', target: 'animals', what: 'animal' },
  { list: 'records', field: 'medicineId', target: 'medicines', what: 'medicine' },
  { list: 'records', field: 'treatmentId', target: 'records', what: 'treatment' },
  { list: 'animals', field: 'damId', target: 'animals', what: 'animal' },
  { list: 'animals', field: 'sireId', target: 'animals', what: 'animal' },
  { list: 'batchRecords', field: 'batchId', target: 'batches', what: 'batch' },
];

function referenceError(doc) {
  const idsOf = new Map();
  const ids = (name) => {
    if (!idsOf.has(name)) idsOf.set(name, new Set((doc[name] || []).map((x) => x.id)));
    return idsOf.get(name);
  };
  for (const { list, field, target, what } of REFERENCES) {
    const items = doc[list] || [];
    for (let i = 0; i < items.length; i++) {
      const id = items[i][field];
      if (named(id) && !ids(target).has(id)) return `${list}[${i}].${field} names no ${what} of the farm ("${id}")`;
    }
  }
  return null;
}

// Why the document cannot be used as the farm, or null.
export function documentError(doc) {
  return schemaError(doc) || duplicateIdError(doc) || referenceError(doc);
}
