// A quick yes or no for a document against the farm document's schema, made once from the schema
// into plain functions (no eval: the content policy refuses it). Walking the schema for every
// value, as the validator does, costs most of a second at the start of a farm of 5,000 animals;
// these functions take a tenth of that. They say only whether the document passes: where it does
// not, the validator itself finds the first wrong field and says why. Only the keywords below are
// understood, and a schema that uses any other is refused when the functions are made, so that
// the two can never disagree unnoticed.
const IGNORED = new Set(['$schema', '$id', '$defs', 'title', 'description']);

const TYPE_TESTS = {
  string: (v) => typeof v === 'string',
  number: (v) => typeof v === 'number' && Number.isFinite(v),
  integer: (v) => Number.isInteger(v),
  boolean: (v) => typeof v === 'boolean',
  null: (v) => v === null,
  array: (v) => Array.isArray(v),
  object: (v) => typeof v === 'object' && v !== null && !Array.isArray(v),
};

// Each keyword's check, made from its value; `make` makes the check of a sub-schema.
const KEYWORDS = {
  $ref: (ref, make) => {
    let target = null;
    return (v) => (target || (target = make(ref)))(v);
  },
  type: (types) => {
    const tests = [].concat(types).map((t) => TYPE_TESTS[t]);
    if (tests.length === 1) return tests[0];
    const [first, second] = tests;
    return tests.length === 2 ? (v) => first(v) || second(v) : (v) => tests.some((test) => test(v));
  },
  enum: (values) => (v) => values.includes(v),
  required: (names) => (v) => !TYPE_TESTS.object(v) || names.every((n) => Object.hasOwn(v, n)),
  // In characters, not UTF-16 units; a text of twice as many units has enough of them whatever they are.
  minLength: (n) => (v) => typeof v !== 'string' || v.length >= 2 * n || [...v].length >= n,
  minimum: (n) => (v) => typeof v !== 'number' || v >= n,
  items: (schema, make) => {
    const item = make(schema);
    return (v) => !Array.isArray(v) || v.every((x) => item(x));
  },
  // By the value's own fields, fewer than the schema names: a record has a dozen of its sixty.
  properties: (props, make) => {
    const checks = new Map(Object.entries(props).map(([name, schema]) => [name, make(schema)]));
    return (v) => {
      if (!TYPE_TESTS.object(v)) return true;
      // for...in with its own-field test reads what Object.keys does, without making the list.
      for (const name in v) {
        if (!Object.hasOwn(v, name)) continue;
        const check = checks.get(name);
        if (check === undefined) continue;
        const value = v[name];
        // A text, most of a record's fields, is told without a call.
        if (check === TYPE_TESTS.string ? typeof value !== 'string' : !check(value)) return false;
      }
      return true;
    };
  },
  additionalProperties: (schema, make, node) => {
    const check = make(schema);
    const named = new Set(Object.keys(node.properties || {}));
    return (v) => !TYPE_TESTS.object(v) || Object.keys(v).every((k) => named.has(k) || check(v[k]));
  },
};

// All the checks in one, written out for the usual few: the document's every value passes here.
function allOf(checks) {
  if (checks.length === 1) return checks[0];
  const [first, second, third] = checks;
  if (checks.length === 2) return (v) => first(v) && second(v);
  if (checks.length === 3) return (v) => first(v) && second(v) && third(v);
  return (v) => checks.every((check) => check(v));
}

// The function that answers whether a value passes `schema`. Each part of the schema is made
// once, however many references name it, so that every record is checked by the same functions.
export function schemaVerdict(schema) {
  const resolve = (ref) => {
    if (!ref.startsWith('#/')) throw new Error(`The schema refers outside itself: ${ref}`);
    return ref.slice(2).split('/').reduce((node, part) => node[part], schema);
  };
  const made = new Map();
  const making = new Set();
  const make = (node) => {
    if (typeof node === 'string') return make(resolve(node));
    if (made.has(node)) return made.get(node);
    // A part that only refers to another is that other's check, called straight, unless the
    // other is still being made (a schema that refers back into itself): then $ref looks it up.
    const keywords = Object.keys(node).filter((keyword) => !IGNORED.has(keyword));
    if (keywords.length === 1 && keywords[0] === '$ref' && typeof node.$ref === 'string') {
      const target = resolve(node.$ref);
      if (!making.has(target)) {
        const check = make(target);
        made.set(node, check);
        return check;
      }
    }
    making.add(node);
    const checks = [];
    for (const [keyword, value] of Object.entries(node)) {
      if (IGNORED.has(keyword)) continue;
      const build = KEYWORDS[keyword];
      if (!build) throw new Error(`The quick check does not know the schema keyword "${keyword}"`);
      checks.push(build(value, make, node));
    }
    const check = allOf(checks);
    making.delete(node);
    made.set(node, check);
    return check;
  };
  return make(schema);
}
