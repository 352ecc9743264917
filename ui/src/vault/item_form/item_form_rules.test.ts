import { describe, expect, it } from 'vitest';

import {
  backTarget,
  brandAfterNumber,
  brandOptions,
  cardBrandFromNumber,
  changeFieldType,
  formRequest,
  formTitle,
  savedTarget,
  strengthTone,
  typeFromQuery,
} from './item_form_rules';

const query = (text: string) => new URLSearchParams(text);

describe('item form rules', () => {
  it.each([
    [null, 1],
    ['3', 3],
    ['5', 5],
    ['9', 1],
    ['0', 1],
    ['2.5', 1],
    ['card', 1],
    ['', 1],
  ])('reads the type %s as %i', (text, type) => {
    expect(typeFromQuery(text)).toBe(type);
  });

  it.each([
    ['editing asks for the item alone', 'x', 'type=3&clone=a&v=mine', { id: 'x' }],
    ['a new item keeps its presets', null, 'type=4&folderId=f&q=mail', { type: 4, folderId: 'f' }],
    ['a clone', null, 'clone=a', { type: 1, clone: 'a' }],
    [
      'a collection filter',
      null,
      'collectionId=c&organizationId=o',
      { type: 1, organizationId: 'o', collectionId: 'c' },
    ],
  ])('requests the working copy: %s', (_label, editId, text, expected) => {
    expect(formRequest(editId, query(text))).toEqual(expected);
  });

  it.each([
    ['back from an edit keeps the list state', 'x/1', 'v=mine&clone=a&q=m', '/vault/x%2F1?v=mine&q=m'],
    ['back from a new item drops the presets', null, 'type=3&clone=a&folderId=f&f=fav&collectionId=c', '/vault?f=fav'],
    ['back from a bare new item', null, 'type=1&organizationId=o', '/vault'],
  ])('%s', (_label, editId, text, target) => {
    expect(backTarget(editId, query(text))).toBe(target);
  });

  it('opens the saved item without the new-item presets', () => {
    expect(savedTarget('n1', query('type=2&v=o&organizationId=o&collectionId=c'))).toBe('/vault/n1?v=o');
  });

  it.each([
    [true, 1, 'New login'],
    [false, 2, 'Edit note'],
    [true, 5, 'New SSH key'],
    [false, 4, 'Edit identity'],
    [true, 3, 'New card'],
  ])('titles a form (new %s, type %i) %s', (isNew, type, title) => {
    expect(formTitle(isNew, type)).toBe(title);
  });

  it.each([
    ['4111 1111 1111 1111', 'Visa'],
    ['5500 0000', 'Mastercard'],
    ['2221-0000', 'Mastercard'],
    ['2800', ''],
    ['3400', 'Amex'],
    ['3712', 'Amex'],
    ['6011 0000', 'Discover'],
    ['6500', 'Discover'],
    ['3050', 'Diners Club'],
    ['3060', ''],
    ['3600', 'Diners Club'],
    ['3800', 'Diners Club'],
    ['3530', 'JCB'],
    ['6200', ''],
    ['', ''],
    ['5', ''],
  ])('reads the brand of %s as "%s"', (number, brand) => {
    expect(cardBrandFromNumber(number)).toBe(brand);
  });

  it('fills in the brand only while none is chosen', () => {
    const afterFirst = brandAfterNumber('', '4111');
    expect(afterFirst).toBe('Visa');
    expect(brandAfterNumber(afterFirst, '5500')).toBe('Visa');
  });

  it('keeps an unknown stored brand as the last option', () => {
    expect(brandOptions('Hipercard').at(-1)).toEqual({ value: 'Hipercard', label: 'Hipercard' });
    expect(brandOptions('Visa').at(-1)?.value).toBe('Other');
    expect(brandOptions('')[0]).toEqual({ value: '', label: '-- Select --' });
  });

  it.each([
    ['text to checkbox', { type: 0, value: 'x' }, 2, { value: 'false', linkedId: null }],
    ['text to linked', { type: 0, value: 'x' }, 3, { value: '', linkedId: 100 }],
    ['text to hidden keeps the value', { type: 0, value: 'x' }, 1, { value: 'x', linkedId: null }],
    ['linked to text', { type: 3, value: '', linkedId: 101 }, 0, { value: '', linkedId: null }],
    ['checkbox to text keeps the value', { type: 2, value: 'true' }, 0, { value: 'true', linkedId: null }],
  ])('changes a field type: %s', (_label, from, type, expected) => {
    const field = { name: 'f', linkedId: null, ...from };
    expect(changeFieldType(field, type)).toEqual({ ...field, ...expected, type });
  });

  it.each([
    [0, 'danger'],
    [1, 'danger'],
    [2, 'warning'],
    [3, null],
    [4, null],
  ])('shows a strength score of %i as %s', (score, tone) => {
    expect(strengthTone(score)).toBe(tone);
  });
});
