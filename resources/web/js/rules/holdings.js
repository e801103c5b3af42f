// The other holding of a movement or a sale: its number, checked the farm's country's way.

// --- the other holding's number -----------------------------------------------------------------

// The formats that the farm's country gives its holdings; the check warns and never refuses,
// because a holding abroad or a market may use another form.
export const HOLDING_FORMATS = {
  GB: { name: 'United Kingdom (CPH number)', example: '12/345/6789', digits: [2, 3, 4], separator: '/' },
  IE: { name: 'Ireland (herd number)', example: 'A1234567', pattern: /^[A-Z]\d{7}$/ },
};

export function holdingCountry(farm) {
  if (farm.country && HOLDING_FORMATS[farm.country]) return farm.country;
  if (farm.country === 'none') return null;
  return Object.keys(HOLDING_FORMATS).find((c) => checkHoldingNumber(farm.holdingNumber || '', c).ok) || null;
}

function checkGrouped(text, format) {
  const groups = text.trim().split(/[\s/\-.]+/).filter(Boolean);
  const compact = groups.join('');
  const total = format.digits.reduce((a, b) => a + b, 0);
  if (!new RegExp(`^\\d{${total}}$`).test(compact)) return null;
  const same = groups.length === format.digits.length && groups.every((g, i) => g.length === format.digits[i]);
  if (groups.length > 1 && !same) return null;
  let at = 0;
  return format.digits.map((n) => compact.slice(at, (at += n))).join(format.separator);
}

// { ok, canonical, warning }: `canonical` is the number written the country's way when it fits.
export function checkHoldingNumber(text, country) {
  const value = String(text ?? '').trim();
  const format = country && HOLDING_FORMATS[country];
  if (!value) return { ok: false, canonical: '', warning: 'No holding number is given for the other holding.' };
  if (!format) return { ok: true, canonical: value, warning: null };
  const squeezed = value.toUpperCase().replace(/\s+/g, '');
  const canonical = format.digits ? checkGrouped(value, format) : (format.pattern.test(squeezed) ? squeezed : null);
  if (canonical) return { ok: true, canonical, warning: null };
  const warning = `"${value}" is not a holding number of the form ${format.example} (${format.name}).`;
  return { ok: false, canonical: value, warning };
}

// What a movement licence and a fallen-stock record name besides the holdings: the document (or
// the collector's reference for a carcass), who carried the animals (or collected it), the vehicle.
export function carriedBy(r) {
  return {
    documentRef: r.documentRef || r.collectionRef || '', haulier: r.haulier || r.collector || '',
    vehicle: r.vehicle || '', notes: r.notes || '',
  };
}
