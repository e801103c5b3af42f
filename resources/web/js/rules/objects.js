// Helpers on the plain objects the document is made of.

// A copy of the object without the named keys, the others in their order.
export const withoutKeys = (object, keys) =>
  Object.fromEntries(Object.entries(object).filter(([key]) => !keys.includes(key)));
