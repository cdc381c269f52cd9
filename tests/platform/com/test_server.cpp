/*
 * Builds the in-process server used by the COM tests: one Adder class, offered early bound through
 * IAdder and late bound through IDispatch. The RURAR_COM_SERVER macro exports it under its class
 * id and program id.
 */
#include "test_server.h"

#include "platform/com/dispatch.h"
#include "platform/com/server.h"

using namespace plat::com;

namespace comtest {
namespace {

class Adder final : public IAdder, private ObjectBase {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        // IUnknown, IDispatch and IAdder all get the same IAdder pointer. Other ids are refused,
        // which com_test sees as E_NOINTERFACE.
        return answerInterface(this, iid, object, {IID_IUnknown, IID_IDispatch, IID_IAdder}, static_cast<IAdder*>(this));
    }
    std::uint32_t AddRef() override { return addRef(); }
    std::uint32_t Release() override { return release(); }
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override { return idOfName({{"Add", DISPID_Add}}, name, id); }
    HRESULT Invoke(DISPID id, std::uint16_t, const DispParams& p, Variant* result) override
    {
        // Invoke checks the id first, then the argument count, then that both arguments convert to
        // int. It then calls Add, so both bindings give the same sum.
        if (id != DISPID_Add)
            return DISP_E_MEMBERNOTFOUND;
        if (Failed(expectArgs(p, 2)))
            return DISP_E_BADPARAMCOUNT;
        const auto a = variantToInt(*argAt(p, 0)), b = variantToInt(*argAt(p, 1));
        if (!a || !b)
            return DISP_E_TYPEMISMATCH;
        std::int32_t s = 0;
        Add(*a, *b, &s);
        setResult(result, s);
        return S_OK;
    }
    HRESULT Add(std::int32_t a, std::int32_t b, std::int32_t* sum) override
    {
        if (!sum)
            return E_POINTER;
        *sum = a + b;
        return S_OK;
    }
};


} // namespace
} // namespace comtest

RURAR_COM_SERVER(comtest::Adder, comtest::CLSID_Adder, comtest::ProgID_Adder)
